/*
 * Keeps one process-wide map from type name to factory, filled by registrations and read to create
 * components.
 */
#include "platform/engine/ComponentRegistry.h"

#include <map>

namespace citadel {
namespace {
// A function-local static is built on first use, so registrations running during static
// initialisation find it ready.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}
}  // namespace

// The first factory for a name stays: a duplicate returns false and changes nothing.
bool ComponentRegistry::Add(const std::string& typeName, Factory factory) {
    return Factories().emplace(typeName, std::move(factory)).second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) > 0; }

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace citadel
