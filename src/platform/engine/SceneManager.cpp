#include "platform/engine/SceneManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace citadel {

SceneManager::SceneManager() : kept(std::make_unique<Scene>("DontDestroyOnLoad")) { kept->Activate(); }

SceneManager::~SceneManager() { UnloadAll(); }

Scene& SceneManager::CreateScene(const std::string& name) {
    loaded.push_back(std::make_unique<Scene>(name));
    Scene& scene = *loaded.back();
    scene.Activate();
    if (!active) active = &scene;
    return scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : loaded)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Only whole trees move between scenes: the root carries its children along.
    Transform* root = &object.GetTransform();
    while (root->GetParent()) root = root->GetParent();
    root->SetParent(&kept->Root(), true);
}

void SceneManager::LoadScene(const std::string& name, _LoadSceneMode mode) { pending.push_back({name, mode}); }

std::string SceneManager::LoadSceneNow(const std::string& name, _LoadSceneMode mode) {
    if (!source) return "No scene source is set up, cannot load '" + name + "'";
    // Built aside first: a scene that fails to load leaves the running ones untouched.
    auto scene = std::make_unique<Scene>(name);
    std::string error = source(name, *scene);
    if (!error.empty()) {
        spdlog::error("{}", error);
        return error;
    }
    if (mode == _LoadSceneMode::Single) {
        active = nullptr;
        while (!loaded.empty()) UnloadScene(*loaded.back());
    }
    loaded.push_back(std::move(scene));
    Scene& added = *loaded.back();
    if (mode == _LoadSceneMode::Single || !active) active = &added;
    added.Activate();
    return "";
}

void SceneManager::UnloadScene(Scene& scene) {
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == loaded.end()) return;
    std::unique_ptr<Scene> unloading = std::move(*it);
    loaded.erase(it);
    if (active == &scene) active = loaded.empty() ? nullptr : loaded.front().get();
    unloading->Clear();
}

void SceneManager::ApplyPendingLoad() {
    std::vector<PendingLoad> loads;
    loads.swap(pending);
    for (const PendingLoad& load : loads) LoadSceneNow(load.name, load.mode);
}

void SceneManager::UnloadAll() {
    pending.clear();
    active = nullptr;
    while (!loaded.empty()) UnloadScene(*loaded.back());
    if (kept) kept->Clear();
}

}  // namespace citadel
