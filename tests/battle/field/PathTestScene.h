#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/field/PathFinder.h"
#include "battle/field/PathTD.h"
#include "battle/field/PlatformTD.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"

namespace citadel::test {

// A battle scene with a path finder, and builders for waypoints, platforms, obstacles and paths as a level
// author would lay them out.
class PathTestScene : public BattleTestScene {
public:
    PathTestScene() { finder.Init(); }

    GameObject& Waypoint(glm::vec3 pos) {
        GameObject& waypoint = GameObject::Create("Waypoint");
        waypoint.GetTransform().SetPosition(pos);
        return waypoint;
    }

    // A platform of `cellsX` x `cellsZ` cells of `gridSize`, as the build manager leaves it once formatted.
    PlatformTD& Platform(glm::vec3 centre, int cellsX, int cellsZ, float gridSize) {
        GameObject& object = GameObject::Create("Platform");
        object.layer = Citadel::GetLayerPlatform();
        object.GetTransform().SetPosition(centre);
        object.GetTransform().SetLocalScale({cellsX * gridSize, 1.0f, cellsZ * gridSize});
        object.AddComponent<BoxCollider>();
        return object.AddComponent<PlatformTD>();
    }

    // Something standing in a cell: on the tower layer it blocks the cell's node.
    GameObject& Obstacle(glm::vec3 pos, int layer = Citadel::GetLayerTower()) {
        GameObject& object = GameObject::Create("Obstacle");
        object.layer = layer;
        object.GetTransform().SetPosition(pos);
        object.AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        return object;
    }

    PathTD& Path(const std::vector<GameObject*>& waypoints) {
        return Add<PathTD>("Path", [&](PathTD& path) {
            path.createPathLine = false;
            for (GameObject* waypoint : waypoints) path.wpList.emplace_back(waypoint);
        });
    }

    // Frames until the path finder has nothing left to do.
    void RunSearches(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && (finder.searching || !finder.searchQueueList.empty()); ++i)
            engine.Frame(kFrame);
    }

    PathFinder& finder = Add<PathFinder>("PathFinder");
};

}  // namespace citadel::test
