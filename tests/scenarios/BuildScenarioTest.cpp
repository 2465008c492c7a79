// A maze on a walkable platform, built the way a player builds: a path crosses a 5 x 3 cell platform; walls go up
// above and below the middle of the crossing, the route bends around each, and the last way across cannot be
// closed by a turret, though a mine fits there. Selling a wall opens its cell again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/SubPath.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"

namespace citadel {
namespace {

constexpr float kGrid = 2;
constexpr int kGun = 4;  // template ids
constexpr int kLandMine = 28;
constexpr int kWall = 29;
constexpr int kLandMineSlot = 7;  // the mine's place in the build list

class BuildScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.finder.pathSmoothing = _PathSmoothing::Off;
        scene.Add<GameControl>("GameControl");
        ResourceManager& resources = scene.Add<ResourceManager>("Resources");
        ResourceManager::instance.Set(resources);
        resources.rscList.resize(1);
        resources.rscList[0].value = 1000;
        GameObject& eye = GameObject::Create("Camera");
        eye.GetTransform().SetPositionAndRotation({0, 30, 0}, EulerDegrees(90, 0, 0));
        camera = &eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 20;

        platform = &scene.Platform({0, 0, 0}, 5, 3, kGrid);
        PathTD& path =
            scene.Path({&scene.Waypoint({-12, 0, 0}), &platform->GetGameObject(), &scene.Waypoint({12, 0, 0})});
        path.Init();
        manager = &scene.Add<BuildManager>("BuildManager", [](BuildManager& m) { m.gridSize = kGrid; });
        manager->Init();
        scene.engine.Frame(test::kFrame);
        scene.RunSearches();
    }

    BuildInfo Check(glm::vec3 world, int towerID) {
        BuildInfo info;
        manager->CheckBuildPoint(camera->WorldToScreenPoint(world), info, towerID);
        return info;
    }

    std::string Build(glm::vec3 world, int towerID) {
        const BuildInfo info = Check(world, towerID);
        return manager->_BuildTower(*manager->GetBuildableTower(towerID), &info);
    }

    // The route across the platform passes within a third of a cell of `pos`.
    bool RoutePasses(glm::vec3 pos) const {
        for (const glm::vec3& point : platform->subPathList.at(0).path)
            if (glm::distance(glm::vec2(point.x, point.z), glm::vec2(pos.x, pos.z)) < kGrid / 3) return true;
        return false;
    }

    UnitTower* TowerAt(glm::vec3 pos) {
        for (UnitTower* tower : scene.engine.Scenes().FindObjectsOfType<UnitTower>())
            if (!tower->isSampleTower && glm::distance(tower->GetPosition(), pos) < 0.1f) return tower;
        return nullptr;
    }

    test::PathTestScene scene;
    Camera* camera = nullptr;
    PlatformTD* platform = nullptr;
    BuildManager* manager = nullptr;
};

TEST_F(BuildScenarioTest, AMazeKeepsTheLastWayOpenForCreeps) {
    ASSERT_TRUE(platform->walkable);
    const glm::vec3 middle{0, 0.5f, 0};
    const glm::vec3 above{0, 0.5f, kGrid};
    const glm::vec3 below{0, 0.5f, -kGrid};
    ASSERT_TRUE(RoutePasses(middle)) << "the first route runs straight along the middle row";

    ASSERT_EQ(Build(middle, kWall), "");
    EXPECT_FALSE(RoutePasses(middle)) << "the route bends around the first wall at once";
    ASSERT_EQ(Build(above, kWall), "") << "the route around the wall may still be cut where it was";
    scene.RunSearches();
    EXPECT_FALSE(RoutePasses(above));
    EXPECT_TRUE(RoutePasses(below)) << "the bottom row is the last way across the middle column";

    EXPECT_EQ(Check(below, kGun).status, _TileStatus::Blocked);
    EXPECT_EQ(Build(below, kGun), "A tower there would block the creeps' way");
    const BuildInfo anyTower = Check(below, -1);
    EXPECT_EQ(anyTower.status, _TileStatus::Available) << "mines never occupy a route node";
    EXPECT_EQ(anyTower.availableTowerIDList, (std::vector<int>{kLandMineSlot}));
    EXPECT_EQ(Build(below, kLandMine), "");
    EXPECT_TRUE(RoutePasses(below)) << "the creeps walk onto the mine";

    const Ref<UnitTower> wall = TowerAt(above);
    ASSERT_TRUE(wall);
    scene.RunSeconds(1.0);  // the wall finishes building
    wall->Sell();
    scene.RunSeconds(1.0);
    scene.RunSearches();
    EXPECT_FALSE(wall) << "the sold wall left the scene";
    EXPECT_EQ(Check(above, kGun).status, _TileStatus::Available) << "the sold wall's cell is free again";
}

// The tile checks of a tap, a hovered build button or a drag only ask, and a refused build changes nothing
// either: the route stays as it was until a tower really goes up.
TEST_F(BuildScenarioTest, ChecksAndRefusedBuildsLeaveTheRoutesAlone) {
    const std::vector<glm::vec3> route = platform->subPathList.at(0).path;
    int changes = 0;
    Subscription changedSub = SubPath::onPathChangedE.Subscribe([&](SubPath&) { ++changes; });
    for (const glm::vec3 tile : {glm::vec3(0, 0.5f, 0), glm::vec3(-2 * kGrid, 0.5f, 0), glm::vec3(0, 0.5f, kGrid)})
        for (const int towerID : {-1, kGun, kWall}) Check(tile, towerID);
    ResourceManager::instance->rscList[0].value = 0;
    EXPECT_EQ(Build({0, 0.5f, 0}, kWall), "Insufficient Resource");
    EXPECT_EQ(platform->subPathList.at(0).path, route);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(scene.finder.searchQueueList.empty());
    for (const NodeTD& node : *platform->nodeGraph) EXPECT_TRUE(node.walkable) << node.ID;
}

// Towers come from pools filled at load, and a tower leaving play goes back to its pool: the next build of its
// template takes that very copy, which must stand there as a new copy of the template would, whatever its last
// life changed (level, priority, scan direction, investment).
TEST_F(BuildScenarioTest, BuildsAndUpgradesReuseParkedTowersAsNewOnes) {
    GameObject& gunTemplate = manager->GetBuildableTower(kGun)->GetGameObject();
    const UnitTower& gun = *gunTemplate.GetComponent<UnitTower>();
    const int gunPool = ObjectPoolManager::GetPoolID(&gunTemplate);
    ASSERT_GE(gunPool, 0) << "the pool is filled at load";
    const int prepared = ObjectPoolManager::instance->poolList[static_cast<size_t>(gunPool)].TotalCount();
    EXPECT_GE(prepared, 2);

    const glm::vec3 first{-2 * kGrid, 0.5f, kGrid};
    const glm::vec3 second{2 * kGrid, 0.5f, kGrid};
    ASSERT_EQ(Build(first, kGun), "");
    UnitTower* built = TowerAt(first);
    ASSERT_NE(built, nullptr);
    scene.RunSeconds(1.0);
    built->IterateTargetPriority(1);
    built->ChangeScanAngle(90);
    built->Sell();
    scene.RunSeconds(1.0);
    ASSERT_EQ(TowerAt(first), nullptr) << "sold";

    ASSERT_EQ(Build(second, kGun), "");
    UnitTower* again = TowerAt(second);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ObjectPoolManager::instance->poolList[static_cast<size_t>(gunPool)].TotalCount(), prepared)
        << "no copy made while the pool held one";
    EXPECT_EQ(again->GetLevel(), gun.GetLevel());
    EXPECT_EQ(again->currentActiveStat, gun.currentActiveStat);
    EXPECT_EQ(again->targetPriority, gun.targetPriority);
    EXPECT_EQ(again->dirScanAngle, gun.dirScanAngle);
    EXPECT_EQ(again->value, gun.stats.front().cost);
    EXPECT_TRUE(again->IsConstructing());

    scene.RunSeconds(1.0);
    ASSERT_EQ(again->Upgrade(), "");
    scene.RunSeconds(1.0);
    const UnitTower* upgraded = TowerAt(second);
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->unitName, UnitTower::Of(gun.nextLevelTowerList.front())->unitName);
    EXPECT_EQ(upgraded->GetLevel(), gun.GetLevel() + 1);
    ASSERT_EQ(Build(first, kGun), "") << "the copy the upgrade gave back is built again";
    const UnitTower* third = TowerAt(first);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetLevel(), gun.GetLevel());
    EXPECT_EQ(ObjectPoolManager::instance->poolList[static_cast<size_t>(gunPool)].TotalCount(), prepared);
}

}  // namespace
}  // namespace citadel
