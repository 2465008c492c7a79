#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/EventList.h"
#include "platform/engine/RendererLists.h"
#include "platform/engine/Scene.h"

namespace citadel {

enum class _LoadSceneMode : int32_t { Single = 0, Additive = 1 };

// Fills `scene` from the content named `name`; returns an empty string on success, else the reason.
using SceneSource = std::function<std::string(const std::string& name, Scene& scene)>;

// Owns the loaded scenes. Loading by name is deferred to the end of the frame (callers are usually components of
// the scene being replaced); a replacing load destroys every scene but the one that keeps objects across loads.
class SceneManager {
public:
    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void SetSource(SceneSource source) { this->source = std::move(source); }

    // A new empty scene, made the active one when it is the first.
    Scene& CreateScene(const std::string& name);
    Scene* GetActiveScene() const { return active; }
    void SetActiveScene(Scene& scene) { active = &scene; }
    Scene* GetSceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return loaded; }
    // The hidden scene whose objects survive replacing loads.
    Scene& KeptScene() { return *kept; }
    void DontDestroyOnLoad(GameObject& object);

    // Queues a load for the end of the frame.
    void LoadScene(const std::string& name, _LoadSceneMode mode = _LoadSceneMode::Single);
    // Loads at once; returns an empty string on success, else the reason (the current scenes are kept then).
    std::string LoadSceneNow(const std::string& name, _LoadSceneMode mode = _LoadSceneMode::Single);
    // Loads over the next frames: see `AsyncOperation`. One asynchronous load advances at a time, in the order
    // they were asked for. The operation stays valid as long as this manager.
    AsyncOperation& LoadSceneAsync(const std::string& name, _LoadSceneMode mode = _LoadSceneMode::Single);
    void UnloadScene(Scene& scene);
    // Unloads at the end of the frame: for a scene that closes itself from one of its own components.
    void UnloadSceneLater(Scene& scene) { pendingUnloads.push_back(&scene); }

    // Raised once a scene loaded by name is in place and every object of it has woken, before any has its first
    // frame: what a scene prepares here happens while the player still looks at the screen it replaces.
    EventList<Scene&> sceneLoadedE;

    // Called by the engine at the end of each frame.
    void ApplyPendingLoad();
    void UnloadAll();

    // What the front end draws: the live renderers of these scenes, kept by the engine as components come and go.
    const RendererLists& Renderers() const { return renderers; }
    RendererLists& Renderers() { return renderers; }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        FindObjectsOfType(found, includeInactive);
        return found;
    }
    // Into `found`, emptied first: a caller that keeps its list between searches does not touch the heap.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        for (const auto& scene : loaded) scene->CollectComponents(found, includeInactive);
        kept->CollectComponents(found, includeInactive);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto found = FindObjectsOfType<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

private:
    struct PendingLoad {
        std::string name;
        _LoadSceneMode mode;
    };

    struct AsyncLoad {
        AsyncOperation* operation;
        std::string name;
        _LoadSceneMode mode;
        std::unique_ptr<Scene> built;  // asleep until it is installed
    };

    // Fills a new scene aside from the running ones; returns the reason when it cannot be built.
    std::string BuildScene(const std::string& name, std::unique_ptr<Scene>& out);
    void InstallScene(std::unique_ptr<Scene> scene, _LoadSceneMode mode);
    void AdvanceAsyncLoad();

    SceneSource source;
    RendererLists renderers;  // declared before the scenes, whose renderers leave it as they are torn down
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;
    std::vector<PendingLoad> pending;
    std::vector<Scene*> pendingUnloads;  // compared by address only: a scene already gone is skipped
    std::deque<AsyncLoad> asyncLoads;
    std::vector<std::unique_ptr<AsyncOperation>> operations;
};

}  // namespace citadel
