/*
 * Holds the loaded scenes and carries out loads that are immediate, deferred or spread over
 * frames. All three build a scene aside with BuildScene and then hand it to InstallScene, which
 * makes room, adds it and wakes it. ApplyPendingLoad does the queued work in a fixed order:
 * unloads, deferred loads, then one step of the front asynchronous load.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/engine/BlockPool.h"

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
    std::unique_ptr<Scene> scene;
    std::string error = BuildScene(name, scene);
    if (error.empty()) InstallScene(std::move(scene), mode);
    return error;
}

AsyncOperation& SceneManager::LoadSceneAsync(const std::string& name, _LoadSceneMode mode) {
    operations.push_back(std::make_unique<AsyncOperation>());
    // The queue keeps a bare pointer to the operation. That stays good when `operations` grows, as
    // only the owning pointers move.
    asyncLoads.push_back({operations.back().get(), name, mode, nullptr});
    return *operations.back();
}

std::string SceneManager::BuildScene(const std::string& name, std::unique_ptr<Scene>& out) {
    if (!source) return "No scene source is set up, cannot load '" + name + "'";
    // Built aside first: a scene that fails to load leaves the running ones untouched.
    auto scene = std::make_unique<Scene>(name);
    std::string error = source(name, *scene);
    if (!error.empty()) return error;
    out = std::move(scene);
    return "";
}

void SceneManager::InstallScene(std::unique_ptr<Scene> scene, _LoadSceneMode mode) {
    if (mode == _LoadSceneMode::Single) {
        // Cleared first, or UnloadScene would pass the active role from one doomed scene to the
        // next.
        active = nullptr;
        while (!loaded.empty()) UnloadScene(*loaded.back());
        BlockPool::ForgetReservations();
    }
    loaded.push_back(std::move(scene));
    Scene& added = *loaded.back();
    // Set before the scene wakes, so its components already see the right active scene.
    if (mode == _LoadSceneMode::Single || !active) active = &added;
    added.Activate();
    sceneLoadedE.Raise(added);
}

void SceneManager::UnloadScene(Scene& scene) {
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == loaded.end()) return;
    // Taken off the list before it is cleared, so code that runs during the teardown no longer
    // finds it among the loaded scenes, and unloading it again does nothing.
    std::unique_ptr<Scene> unloading = std::move(*it);
    loaded.erase(it);
    if (active == &scene) active = loaded.empty() ? nullptr : loaded.front().get();
    unloading->Clear();
}

void SceneManager::ApplyPendingLoad() {
    std::vector<Scene*> unloads;
    // Swapped out so that requests made while these are handled wait for the next call instead of
    // changing the list being walked; the loads below do the same.
    unloads.swap(pendingUnloads);
    for (const Scene* scene : unloads) {
        auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
        if (it != loaded.end()) UnloadScene(**it);
    }
    std::vector<PendingLoad> loads;
    loads.swap(pending);
    // Nobody waits for the result of a deferred load: its failure goes to the log.
    for (const PendingLoad& load : loads)
        if (std::string error = LoadSceneNow(load.name, load.mode); !error.empty()) spdlog::error("{}", error);
    AdvanceAsyncLoad();
}

// One step a frame: the progress climbs to the built mark, the scene is built on reaching it and shown at the
// earliest one frame later, once activation is allowed.
void SceneManager::AdvanceAsyncLoad() {
    // From a progress of 0 the calls give 0.3, 0.6 and 0.9; the third builds the scene and the
    // fourth can install it.
    constexpr float kStep = 0.3f;
    constexpr float kBuilt = 0.9f;
    if (asyncLoads.empty()) return;
    AsyncLoad& load = asyncLoads.front();
    AsyncOperation& operation = *load.operation;
    if (!load.built) {
        operation.progress = std::min(operation.progress + kStep, kBuilt);
        if (operation.progress < kBuilt) return;
        operation.error = BuildScene(load.name, load.built);
        if (!operation.error.empty()) {
            spdlog::error("{}", operation.error);
            operation.isDone = true;
            asyncLoads.pop_front();
        }
        return;
    }
    // A load held back here also holds up those queued behind it.
    if (!operation.allowSceneActivation) return;
    // Waking the scene may queue more asynchronous loads; adding at the end of a deque keeps
    // `load` and `operation` valid.
    InstallScene(std::move(load.built), load.mode);
    operation.progress = 1.0f;
    operation.isDone = true;
    asyncLoads.pop_front();
}

void SceneManager::UnloadAll() {
    pending.clear();
    for (AsyncLoad& load : asyncLoads) {
        // Marked done with an error, so whoever polls the operation does not wait forever.
        load.operation->error = "The load of '" + load.name + "' was cancelled";
        load.operation->isDone = true;
    }
    asyncLoads.clear();
    active = nullptr;
    while (!loaded.empty()) UnloadScene(*loaded.back());
    // Emptied but not destroyed, so KeptScene stays usable.
    if (kept) kept->Clear();
}

}  // namespace citadel
