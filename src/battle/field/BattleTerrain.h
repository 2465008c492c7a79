#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;
class PathTD;
class Transform;

// The land a battle is fought on, built when the scene wakes from what the level already says: the ground, a road
// along every waypoint of `paths` (stopping at the edge of the walkable fields they cross), a spawn gate where each
// path starts, turned to face its first stretch, and the castle where each path ends, its gate towards the road.
// Besides any scenery the scene places by hand under "Scenery", `sceneryCount` pieces of `scenery` are strewn over
// `sceneryMin`..`sceneryMax` clear of the road, the platforms, the gates and the castle. The strewing draws from a
// generator of its own seeded by `scenerySeed`, so a level looks the same on every run and the battle's seeded
// random draws are untouched. Nothing built here has a collider: it never gets between a tap and a build tile.
class BattleTerrain : public Component {
    CITADEL_COMPONENT(BattleTerrain)
public:
    std::vector<Ref<PathTD>> paths;
    glm::vec4 groundColor{0.42f, 0.55f, 0.33f, 1.0f};
    glm::vec4 roadColor{0.72f, 0.61f, 0.43f, 1.0f};
    glm::vec4 edgeColor{0.5f, 0.41f, 0.3f, 1.0f};
    float roadWidth = 2.2f;                // world units
    float edgeWidth = 2.8f;                // the darker verge on both sides of the road
    Ref<GameObject> gate;                  // template, its road running along local +x
    Ref<GameObject> castle;                // template, the road arriving along local +x
    std::vector<Ref<GameObject>> scenery;  // templates to strew
    int32_t sceneryCount = 0;
    glm::vec2 sceneryMin{-30.0f, -20.0f};  // x and z of the strewn area's corners
    glm::vec2 sceneryMax{30.0f, 20.0f};
    float sceneryClearance = 1.5f;  // kept between a piece and the road's verge, a platform or another piece
    int32_t scenerySeed = 1;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;

private:
    struct Stretch {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
    };

    void BuildGround();
    void BuildRoad();
    void BuildLandmarks();
    void StrewScenery();
    void AddRoadPiece(Transform& road, const std::string& name, glm::vec3 from, glm::vec3 to, float length);
    bool IsClear(glm::vec2 point) const;

    std::vector<Stretch> stretches;   // the road's middle lines, each once
    std::vector<glm::vec3> ends;      // plain waypoints the road turns or ends at, each once
    std::vector<glm::vec3> occupied;  // x, z and the radius kept free: gates, castles and strewn pieces
};

}  // namespace citadel
