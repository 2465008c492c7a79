#pragma once

#include <string>

namespace citadel {

// The state of a scene load started with `SceneManager::LoadSceneAsync`, advanced once per frame by the scene
// manager. `progress` climbs to 0.9 while the scene is built; with `allowSceneActivation` false the load holds
// there, built but not shown, until it is set to true. Then the scene replaces the current one, `progress` is 1
// and `isDone` is true. A failed load is done at once with `error` set, and the current scene stays.
// The manager owns the operation and keeps it for its own lifetime.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string error;
};

}  // namespace citadel
