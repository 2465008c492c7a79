// A maze built on a walkable platform, the way the build manager drives it: every build asks the block check
// first, then a tower (here a plain obstacle on the tower layer) takes the tile and the platform re-routes. A path
// indicator already walking across the platform shows what a creep there sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/core/ObjectPoolManager.h"
#include "battle/field/PathIndicator.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/SubPath.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

using Points = std::vector<glm::vec3>;

constexpr float kTowerHalfWidth = 0.4f;  // the obstacles' boxes are 0.8 wide

// Spawn (-6, 0, 0), a 7 x 5 platform of one-unit cells on the origin (x -3..3, z -2..2), destination (6, 0, 0).
// A rock (a collider on the tower layer) already stands in the centre cell when the battle starts.
class MazeScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = &scene.Platform({0, 0, 0}, 7, 5, 1.0f);
        scene.Obstacle({0, 0, 0});
        path = &scene.Path({&scene.Waypoint({-6, 0, 0}), &platform->GetGameObject(), &scene.Waypoint({6, 0, 0})});
        // What the battle's initialisation does: paths first, then the build manager's platform setup.
        path->Init();
        platform->InitNodeGraph(1.0f);
        scene.RunSearches();
    }

    // The build manager's order: refuse when the block check says so, else place the tower and re-route.
    bool Build(glm::vec3 tile) {
        const BlockCheck check = platform->CheckForBlock(tile);
        if (check.blocked) return false;
        scene.Obstacle(tile);
        platform->OccupyNode(tile, &check);
        return true;
    }
    const Points& Route() { return platform->subPathList[0].path; }
    // Smoothing rounds corners into the cells beside them, but no point of the route lies inside a tower.
    bool RouteAvoidsEveryTower() {
        for (const NodeTD& node : *platform->nodeGraph)
            for (const glm::vec3& point : Route())
                if (!node.walkable && glm::distance(point, node.pos) <= kTowerHalfWidth) return false;
        return !Route().empty();
    }

    test::PathTestScene scene;
    PlatformTD* platform = nullptr;
    PathTD* path = nullptr;
};

TEST_F(MazeScenarioTest, TheRockIsBlockedFromTheStart) {
    EXPECT_FALSE(PathFinder::GetNearestNode({0, 0, 0}, *platform->nodeGraph, 0)->walkable);
    EXPECT_TRUE(RouteAvoidsEveryTower());
    EXPECT_GT(path->GetPathDistance(1), 12.0f) << "longer than the straight 12 units";
}

TEST_F(MazeScenarioTest, AWallMayLeaveAGapButNeverClosesIt) {
    const float before = path->GetPathDistance(1);
    for (float z : {-2.0f, -1.0f, 0.0f, 1.0f}) {
        SCOPED_TRACE(z);
        EXPECT_TRUE(Build({2, 0, z}));
        scene.RunSearches();
        EXPECT_TRUE(RouteAvoidsEveryTower());
    }
    EXPECT_FALSE(Build({2, 0, 2})) << "the last gap: building there would cut the route";
    EXPECT_TRUE(PathFinder::GetNearestNode({2, 0, 2}, *platform->nodeGraph, 0)->walkable);
    EXPECT_TRUE(platform->subPathList[0].IsNodeInPath(*PathFinder::GetNearestNode({2, 0, 2}, *platform->nodeGraph, 0)))
        << "the route runs through the gap";
    EXPECT_GT(path->GetPathDistance(1), before) << "the maze made the way longer";
}

TEST_F(MazeScenarioTest, ATowerOnTheRouteSwitchesWhoIsCrossingToTheDetour) {
    GameObject& trail = GameObject::Create("Trail");
    ParticleSystem& emitter = trail.AddComponent<ParticleSystem>();
    PathIndicator& walker = scene.Add<PathIndicator>("Walker", [&](PathIndicator& indicator) {
        indicator.path = Ref<PathTD>(*path);
        indicator.pSystem = Ref<ParticleSystem>(emitter);
        indicator.delayBeforeStart = 0;
        indicator.speed = 2;
    });
    scene.RunSeconds(2.0);  // three units to the platform's edge, then onto it
    ASSERT_EQ(walker.waypointID, 1) << "on the platform";

    // A tile the current route crosses near its end, away from the rock, so a detour exists.
    const Points old = Route();
    const glm::vec3 tile = PathFinder::GetNearestNode(old[old.size() - 2], *platform->nodeGraph, 1)->pos;
    int changes = 0;
    Subscription changed = SubPath::onPathChangedE.Subscribe([&](SubPath&) { ++changes; });
    ASSERT_TRUE(Build(tile));
    EXPECT_EQ(changes, 1) << "switched to the checked detour at once";
    EXPECT_TRUE(RouteAvoidsEveryTower());
    EXPECT_NE(Route(), old);
    EXPECT_EQ(walker.subPath, Route()) << "the walker on the platform took the new route";

    // Across the rest of the platform it never walks into a tower's cell.
    float closest = 100;
    for (int frame = 0; frame < 600 && walker.waypointID == 1; ++frame) {
        scene.engine.Frame(test::kFrame);
        for (const NodeTD& node : *platform->nodeGraph)
            if (!node.walkable)
                closest = std::min(closest, glm::distance(trail.GetTransform().GetPosition(), node.pos));
    }
    EXPECT_EQ(walker.waypointID, 2) << "crossed";
    EXPECT_GT(closest, kTowerHalfWidth);
}

// Level 2's field: a 9 x 7 platform of two-unit cells between (-14, 0, 0) and (14, 0, 0), crossed by a stream of
// creeps on their own sideways lines while towers go up on the way of the creep furthest on.
class CreepMazeScenarioTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    static constexpr float kGrid = 2.0f;

    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        ObjectPoolManager::Init();
        Random::InitState(11);
        platform = &scene.Platform({0, 0, 0}, 9, 7, kGrid);
        path = &scene.Path({&scene.Waypoint({-14, 0, 0}), &platform->GetGameObject(), &scene.Waypoint({14, 0, 0})});
        path->dynamicOffset = 0.8f;
        path->Init();
        platform->InitNodeGraph(kGrid);
        scene.RunSearches();
        UnitCreep& creep = prefab.AddComponent<UnitCreep>();
        creep.stats.emplace_back();
        creep.moveSpeed = 3;
    }

    void Spawn() {
        GameObject* spawned = ObjectPoolManager::Spawn(&prefab, {-14, 0, 0}, glm::quat(1, 0, 0, 0));
        UnitCreep& creep = *spawned->GetComponent<UnitCreep>();
        creep.Init(*path, static_cast<int>(creeps.size()), 0);
        creeps.push_back(&creep);
    }
    bool Build(glm::vec3 tile) {
        const BlockCheck check = platform->CheckForBlock(tile);
        if (check.blocked) return false;
        scene.Obstacle(tile);
        platform->OccupyNode(tile, &check);
        return true;
    }
    // A tile on the way ahead of the creep furthest across the platform, if the block check allows one.
    void BuildAhead() {
        const UnitCreep* leader = nullptr;
        for (const UnitCreep* creep : creeps)
            if (!creep->IsDestroyed() && creep->IsCrossing(*platform) &&
                (!leader || creep->GetPosition().x > leader->GetPosition().x))
                leader = creep;
        if (!leader) return;
        for (size_t i = static_cast<size_t>(leader->subWaypointID) + 1; i < leader->subPath.size(); ++i) {
            const glm::vec3 tile = PathFinder::GetNearestNode(leader->subPath[i], *platform->nodeGraph, 1)->pos;
            if (Build(tile)) {
                ++towers;
                return;
            }
        }
    }
    // The cell a creep's centre is strictly inside of, when that cell is blocked.
    bool InsideATower(const UnitCreep& creep) const {
        const NodeGraph& graph = *platform->nodeGraph;
        const glm::vec2 at = graph.grid.ToCells(creep.GetPosition());
        const int x = static_cast<int>(std::lround(at.x));
        const int z = static_cast<int>(std::lround(at.y));
        if (!graph.grid.Contains(x, z) || graph[static_cast<size_t>(graph.grid.Index(x, z))].walkable) return false;
        return std::abs(at.x - x) < 0.499f && std::abs(at.y - z) < 0.499f;
    }

    test::PathTestScene scene;
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject& prefab = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Creep"));
    PlatformTD* platform = nullptr;
    PathTD* path = nullptr;
    std::vector<UnitCreep*> creeps;
    int towers = 0;
};

TEST_F(CreepMazeScenarioTest, NoCreepSetsFootInATowerAndEveryCreepGetsThrough) {
    int inside = 0;
    for (int step = 0; step < 6000; ++step) {
        if (step % 15 == 0 && creeps.size() < 40) Spawn();
        if (step % 25 == 0) BuildAhead();
        scene.engine.Frame(kStep);
        for (const UnitCreep* creep : creeps)
            if (!creep->IsDestroyed() && InsideATower(*creep)) ++inside;
        if (creeps.size() == 40 &&
            std::all_of(creeps.begin(), creeps.end(), [](const UnitCreep* creep) { return creep->IsDestroyed(); }))
            break;
    }
    EXPECT_GE(towers, 10) << "a real maze";
    EXPECT_EQ(inside, 0) << "creep steps inside a tower's cell";
    for (const UnitCreep* creep : creeps) EXPECT_TRUE(creep->IsDestroyed()) << "arrived: " << creep->instanceID;
}

}  // namespace
}  // namespace citadel
