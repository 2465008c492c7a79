#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace citadel {

// Content files name components by type; this table makes a fresh component of each registered type. Types
// register themselves from their source file with `CITADEL_REGISTER_COMPONENT`; the libraries are linked whole so
// that no registration is dropped.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static bool Add(const std::string& typeName, Factory factory);
    // A new component of that type, or nullptr when no such type is registered.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);
    static std::vector<std::string> TypeNames();
};

}  // namespace citadel

#define CITADEL_REGISTER_COMPONENT(Type)                         \
    [[maybe_unused]] static const bool citadelRegistered##Type = \
        ::citadel::ComponentRegistry::Add(#Type, [] { return std::unique_ptr<::citadel::Component>(new Type()); })
