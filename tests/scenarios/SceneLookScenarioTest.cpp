// The shipped battle scenes as the player sees them: towers stand on the slab that is drawn, creeps walk on a road
// or a field rather than through the grass, decoration never gets between a tap and a build tile, and the ground
// reaches the edges of every view the camera may take.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/BattleTerrain.h"
#include "battle/field/BuildInfo.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PathTD.h"
#include "battle/field/PlatformTD.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "ui/battle/CameraControl.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEpsilon = 1e-3f;
constexpr float kLowSlab = 0.15f;     // a tower's foot may stand no higher above the creeps' ground
constexpr float kRouteStep = 0.5f;    // how finely a route is walked
constexpr float kCreepSway = 0.8f;    // the paths' dynamic offset: how far a creep strays from the route's line
constexpr float kSunkenRoad = 0.05f;  // how far below a creep's feet the road may lie

// Where a box mesh stands: its extent on the ground and its top.
struct Footprint {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    float top = std::numeric_limits<float>::lowest();

    bool Contains(glm::vec2 point) const {
        return point.x >= min.x - kEpsilon && point.x <= max.x + kEpsilon && point.y >= min.y - kEpsilon &&
               point.y <= max.y + kEpsilon;
    }
};

Footprint FootprintOf(const Transform& transform) {
    Footprint box;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const glm::vec3 corner = transform.TransformPoint({x, y, z});
                box.min = glm::min(box.min, glm::vec2(corner.x, corner.z));
                box.max = glm::max(box.max, glm::vec2(corner.x, corner.z));
                box.top = std::max(box.top, corner.y);
            }
    return box;
}

glm::vec2 Flat(glm::vec3 point) { return {point.x, point.z}; }

std::string SceneTestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    std::erase(name, ' ');
    return name;
}

class SceneLookTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow(GetParam()), "");
        engine.Frame(kFrame);
        camera = engine.Scenes().FindObjectOfType<Camera>();
        ASSERT_NE(camera, nullptr);
        platforms = engine.Scenes().FindObjectsOfType<PlatformTD>(true);
    }

    GameObject* Find(const std::string& path) { return engine.Scenes().GetActiveScene()->FindByPath(path); }

    // The height a tower built at `point` of the platform stands at: where a ray from above meets its collider.
    static float ColliderTop(glm::vec2 point) {
        RaycastHit hit;
        const Ray down{{point.x, 100.0f, point.y}, {0.0f, -1.0f, 0.0f}};
        if (!Physics::Raycast(down, 200.0f, LayerMask::Of(Citadel::GetLayerPlatform()), hit))
            return std::numeric_limits<float>::lowest();
        return hit.point.y;
    }

    static float VisibleTop(const PlatformTD& platform) {
        float top = std::numeric_limits<float>::lowest();
        for (const MeshRenderer* mesh : platform.GetGameObject().GetComponentsInChildren<MeshRenderer>())
            top = std::max(top, FootprintOf(mesh->GetTransform()).top);
        return top;
    }

    // The cube meshes under the land's child `name`: the land laid by the scene's `BattleTerrain`, or else the
    // scene's own "Terrain" object.
    std::vector<Footprint> Ground(const std::string& name) {
        const BattleTerrain* terrain = engine.Scenes().FindObjectOfType<BattleTerrain>();
        const Transform* land = terrain ? &terrain->GetTransform() : nullptr;
        if (!land && Find("Terrain")) land = &Find("Terrain")->GetTransform();
        const Transform* found = land ? land->Find(name) : nullptr;
        std::vector<Footprint> pieces;
        if (const GameObject* holder = found ? &found->GetGameObject() : nullptr)
            for (const MeshRenderer* mesh : holder->GetComponentsInChildren<MeshRenderer>())
                if (mesh->shape == _PrimitiveShape::Cube) pieces.push_back(FootprintOf(mesh->GetTransform()));
        return pieces;
    }

    Engine engine;
    Camera* camera = nullptr;
    std::vector<PlatformTD*> platforms;
};

class BattleSceneLookTest : public SceneLookTest {};

TEST_P(BattleSceneLookTest, TowersStandOnTheLowSlabThatIsDrawn) {
    ASSERT_FALSE(platforms.empty());
    for (const PlatformTD* platform : platforms) {
        SCOPED_TRACE(platform->GetGameObject().name);
        const float top = ColliderTop(Flat(platform->GetTransform().GetPosition()));
        EXPECT_NEAR(VisibleTop(*platform), top, kEpsilon) << "a tower would float above or sink into the slab";
        EXPECT_LE(top, platform->GetTransform().GetPosition().y + kLowSlab);
        if (!platform->walkable || !platform->nodeGraph) continue;
        for (const NodeTD& node : *platform->nodeGraph)
            ASSERT_LE(top, node.pos.y + kEpsilon) << "creeps crossing the field would walk inside it";
    }
}

// Each point a creep passes, and the points it may sway to, lie on a road piece at its feet or on a field it may
// cross.
TEST_P(BattleSceneLookTest, EveryRouteRunsOnTheRoadOrAField) {
    const std::vector<Footprint> road = Ground("Road");
    ASSERT_FALSE(road.empty());
    std::vector<Footprint> fields;
    for (const PlatformTD* platform : platforms)
        if (platform->walkable) fields.push_back(FootprintOf(platform->GetTransform()));
    const auto onRoadOrField = [&](glm::vec3 feet) {
        const auto under = [&](const Footprint& piece) {
            return piece.Contains(Flat(feet)) && piece.top <= feet.y + kEpsilon && piece.top >= feet.y - kSunkenRoad;
        };
        const auto onField = [&](const Footprint& field) { return field.Contains(Flat(feet)); };
        return std::any_of(road.begin(), road.end(), under) || std::any_of(fields.begin(), fields.end(), onField);
    };
    for (const PathTD* path : engine.Scenes().FindObjectsOfType<PathTD>()) {
        const std::vector<glm::vec3> points = path->AllPoints();
        ASSERT_GE(points.size(), 2u) << path->GetGameObject().name;
        for (size_t i = 1; i < points.size(); ++i) {
            const float length = glm::distance(points[i - 1], points[i]);
            for (float along = 0; along <= length; along += kRouteStep) {
                const glm::vec3 point = glm::mix(points[i - 1], points[i], length > 0 ? along / length : 0.0f);
                for (glm::vec3 sway : {glm::vec3(0), glm::vec3(kCreepSway, 0, 0), glm::vec3(-kCreepSway, 0, 0),
                                       glm::vec3(0, 0, kCreepSway), glm::vec3(0, 0, -kCreepSway)})
                    ASSERT_TRUE(onRoadOrField(point + sway)) << path->GetGameObject().name << " leaves the road at ("
                                                             << point.x + sway.x << ", " << point.z + sway.z << ")";
            }
        }
    }
}

// A tap on any cell of a platform finds that cell: nothing drawn around the map catches the ray or takes the tile.
TEST_P(BattleSceneLookTest, EveryBuildTileCanBeTapped) {
    BuildManager& manager = *BuildManager::instance.Get();
    for (PlatformTD* platform : platforms) {
        const Transform& transform = platform->GetTransform();
        for (int x = 0; x < static_cast<int>(platform->size.x); ++x)
            for (int z = 0; z < static_cast<int>(platform->size.y); ++z) {
                const glm::vec3 cell = transform.TransformPoint(
                    {(x + 0.5f) / platform->size.x - 0.5f, 0.0f, (z + 0.5f) / platform->size.y - 0.5f});
                const glm::vec3 tile{cell.x, ColliderTop(Flat(cell)), cell.z};
                BuildInfo info;
                manager.CheckBuildPoint(camera->WorldToScreenPoint(tile), info, -1);
                SCOPED_TRACE(platform->GetGameObject().name + " cell " + std::to_string(x) + ", " + std::to_string(z));
                EXPECT_EQ(info.platform.Get(), platform);
                EXPECT_NE(info.status, _TileStatus::NoPlatform);
                EXPECT_LT(glm::distance(Flat(info.position), Flat(tile)), kEpsilon);
            }
    }
}

// Every battle of the level list: the campaign and its endless variants.
std::vector<std::string> BattleScenes() {
    std::vector<std::string> scenes;
    for (const std::string& name : Content::SceneNames())
        if (name.rfind("Level ", 0) == 0) scenes.push_back(name);
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleSceneLookTest, ::testing::ValuesIn(BattleScenes()), SceneTestName);

// From each corner of the camera's limits, near and far, the screen's corners look at ground, never at the sky
// below the horizon or at the edge of the world.
TEST_P(SceneLookTest, TheGroundFillsEveryViewTheCameraAllows) {
    const std::vector<Footprint> ground = Ground("Ground");
    ASSERT_EQ(ground.size(), 1u);
    const CameraControl* control = camera->GetGameObject().GetComponent<CameraControl>();
    ASSERT_NE(control, nullptr);
    Transform& eye = camera->GetTransform();
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    for (float focusX : {control->minPosX, control->maxPosX})
        for (float focusZ : {control->minPosZ, control->maxPosZ})
            for (float distance : {control->zoomMin, control->zoomMax}) {
                eye.SetPosition(glm::vec3(focusX, control->groundHeight, focusZ) - eye.Forward() * distance);
                for (glm::vec2 corner :
                     {glm::vec2(0, 0), glm::vec2(width, 0), glm::vec2(0, height), glm::vec2(width, height)}) {
                    const Ray ray = camera->ScreenPointToRay({corner.x, corner.y, 0.0f});
                    ASSERT_LT(ray.direction.y, 0.0f) << "the view reaches above the horizon";
                    const glm::vec3 seen = ray.GetPoint((ground[0].top - ray.origin.y) / ray.direction.y);
                    EXPECT_TRUE(ground[0].Contains(Flat(seen)))
                        << "the ground ends at (" << seen.x << ", " << seen.z << ") seen from focus (" << focusX << ", "
                        << focusZ << ") at distance " << distance;
                }
            }
}

std::vector<std::string> BattlesAndProvingGround() {
    std::vector<std::string> scenes = BattleScenes();
    scenes.push_back("Proving Ground");
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(Battles, SceneLookTest, ::testing::ValuesIn(BattlesAndProvingGround()), SceneTestName);

}  // namespace
}  // namespace citadel
