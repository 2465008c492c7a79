#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/GameObject.h"

namespace citadel {

// The loaded templates, each the child of one holder outside every scene, so they never wake or update. Loaded
// on first request; a template that fails to load is not kept, so every request names the error again.
class TemplateLibrary {
public:
    TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Loads `<prefabsDir>/<name>.json` unless already loaded; returns an empty string on success.
    std::string Get(const std::filesystem::path& prefabsDir, const std::string& name, GameObject*& out);
    void Clear();

private:
    std::string Build(const std::filesystem::path& file, const std::string& name, GameObject*& out);

    std::unique_ptr<GameObject> holder;
    std::map<std::string, Ref<GameObject>> loaded;
    std::set<std::string> loading;  // a template that, while building, asks for itself again would never end
    // Templates whose objects stand while their references resolve; a reference may name them, a copy not.
    std::map<std::string, GameObject*> resolving;
};

}  // namespace citadel
