/*
 * Checks how a path turns its waypoint list into sections, measures the distance left, and draws
 * its line. PathTD::Init builds the sections: a plain waypoint becomes a single point, while a
 * platform waypoint gets a SubPath whose route comes from a search on the platform's own nodes.
 * Tests therefore set the path's fields first, call Init, and for platforms build the node graph
 * and run the searches before they read a route.
 */
#include "battle/field/PathTD.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "battle/core/GameControl.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/SubPath.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

using Points = std::vector<glm::vec3>;

class PathTDTest : public ::testing::Test {
protected:
    // Leaves Init to the caller, so that a test can still change the loop settings or destroy a
    // waypoint first.
    PathTD& PlainPath(const std::vector<glm::vec3>& points) {
        std::vector<GameObject*> waypoints;
        for (const glm::vec3& point : points) waypoints.push_back(&scene.Waypoint(point));
        return scene.Path(waypoints);
    }
    // Spawn (-4, 0, 0), a 3 x 1 platform of one-unit cells at the origin, destination (4, 0, 0).
    PathTD& PathOverPlatform() {
        platform = &scene.Platform({0, 0, 0}, 3, 1, 1.0f);
        PathTD& path =
            scene.Path({&scene.Waypoint({-4, 0, 0}), &platform->GetGameObject(), &scene.Waypoint({4, 0, 0})});
        // The order matters: Init gives the platform its sub path with both connectors,
        // InitNodeGraph then supplies the nodes to search, and RunSearches lets frames pass until
        // the route has been delivered.
        path.Init();
        platform->InitNodeGraph(1.0f);
        scene.RunSearches();
        return path;
    }

    test::PathTestScene scene;
    PlatformTD* platform = nullptr;
};

TEST_F(PathTDTest, PlainWaypointsMakeALinearPath) {
    PathTD& path = PlainPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}});
    path.Init();
    EXPECT_TRUE(path.IsLinearPath());
    EXPECT_EQ(path.GetPathWPCount(), 3);
    ASSERT_EQ(path.wpSectionList.size(), 3u);
    for (const WPSection& section : path.wpSectionList) EXPECT_FALSE(section.isPlatform);
    Points section;
    path.CopyWPSectionPath(1, section);
    EXPECT_EQ(section, Points{glm::vec3(10, 0, 0)});
    EXPECT_EQ(path.GetSpawnPoint().Get(), path.wpList[0].Get());
}

TEST_F(PathTDTest, DistanceFromTheEndOfThePreviousSection) {
    PathTD& path = PlainPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}});
    path.Init();
    struct Case {
        int wpID;
        float distance;
    };
    // Section 1 still has both legs ahead, 10 + 5 = 15, and section 2 has 5. Numbers past the last
    // section give 0 instead of failing, and 0 gives the full length just as 1 does.
    const Case cases[] = {{1, 15}, {2, 5}, {3, 0}, {7, 0}, {0, 15}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(path.GetPathDistance(c.wpID), c.distance) << "wpID " << c.wpID;
    PathTD& empty = PlainPath({});
    empty.Init();
    EXPECT_FLOAT_EQ(empty.GetPathDistance(1), 0);
}

TEST_F(PathTDTest, LoopPointIsClampedToTheLastWaypoint) {
    struct Case {
        bool loop;
        int loopPoint;
        int expected;
    };
    // Six waypoints have indices 0 to 5, so a loop point of 10 becomes 5. Without a loop the value
    // is left as it was set.
    const Case cases[] = {{true, 10, 5}, {true, 2, 2}, {false, 10, 10}};
    for (const Case& c : cases) {
        PathTD& path = PlainPath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
        path.loop = c.loop;
        path.loopPoint = c.loopPoint;
        path.Init();
        EXPECT_EQ(path.GetLoopPoint(), c.expected) << "loop " << c.loop << ", loopPoint " << c.loopPoint;
    }
}

TEST_F(PathTDTest, DestroyedWaypointsAreDroppedAtInit) {
    GameObject& gone = scene.Waypoint({5, 0, 0});
    PathTD& path = scene.Path({&scene.Waypoint({0, 0, 0}), &gone, &scene.Waypoint({0, 0, 5})});
    // The path still lists this waypoint when it is destroyed, so Init meets a dead reference. Had
    // the point at (5, 0, 0) been counted, the distance would be about 12.07 instead of 5.
    DestroyImmediate(gone);
    path.Init();
    EXPECT_EQ(path.GetPathWPCount(), 2);
    EXPECT_FLOAT_EQ(path.GetPathDistance(1), 5);
}

TEST_F(PathTDTest, APlatformWaypointIsCrossedAlongItsSubPath) {
    PathTD& path = PathOverPlatform();
    EXPECT_FALSE(path.IsLinearPath());
    const WPSection& section = path.wpSectionList[1];
    ASSERT_TRUE(section.isPlatform);
    EXPECT_EQ(section.platform.Get(), platform);
    EXPECT_TRUE(platform->walkable);
    ASSERT_EQ(platform->subPathList.size(), 1u);
    const SubPath& subPath = platform->subPathList[0];
    EXPECT_EQ(subPath.parentPath.Get(), &path);
    EXPECT_EQ(subPath.wpIDPlatform, 1);
    // The connectors are the neighbouring waypoints' positions. They are not part of the route
    // itself, which holds just the three cell centres.
    EXPECT_EQ(subPath.connectStart, glm::vec3(-4, 0, 0));
    EXPECT_EQ(subPath.connectEnd, glm::vec3(4, 0, 0));
    Points route;
    path.CopyWPSectionPath(1, route);
    EXPECT_EQ(route, (Points{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
    // Spawn to the route's first point (3), across it (2), on to the destination (3).
    EXPECT_FLOAT_EQ(path.GetPathDistance(1), 8);
    EXPECT_FLOAT_EQ(path.GetPathDistance(2), 3) << "from the route's last point";
}

TEST_F(PathTDTest, PlatformLayerWithoutAPlatformIsAPlainPoint) {
    LogCapture log;
    GameObject& odd = scene.Waypoint({2, 0, 0});
    // Only the layer is set and no PlatformTD is added: the layer alone must not make the section
    // a platform.
    odd.layer = Citadel::GetLayerPlatform();
    PathTD& path = scene.Path({&scene.Waypoint({0, 0, 0}), &odd, &scene.Waypoint({4, 0, 0})});
    path.Init();
    EXPECT_TRUE(path.IsLinearPath());
    EXPECT_TRUE(
        log.Contains("PathTD Path: waypoint 1 is on the platform layer but has no PlatformTD; taken as a plain point"));
}

TEST_F(PathTDTest, APlatformAtTheEndStandsInForTheMissingConnector) {
    LogCapture log;
    PlatformTD& last = scene.Platform({3, 0, 0}, 1, 1, 1.0f);
    PathTD& path = scene.Path({&scene.Waypoint({0, 0, 0}), &last.GetGameObject()});
    path.Init();
    ASSERT_EQ(last.subPathList.size(), 1u);
    EXPECT_EQ(last.subPathList[0].connectStart, glm::vec3(0, 0, 0));
    // The platform is the last waypoint, so there is nothing to lead to; its own centre (3, 0, 0)
    // becomes the end connector. Init alone settles this, before any node graph exists.
    EXPECT_EQ(last.subPathList[0].connectEnd, glm::vec3(3, 0, 0));
    EXPECT_TRUE(log.Contains(
        "PathTD Path: platform waypoint 1 has no waypoint on one side; the platform's centre stands in for it"));
}

TEST_F(PathTDTest, TooFewWaypointsAreReported) {
    LogCapture log;
    PlainPath({{0, 0, 0}}).Init();
    EXPECT_TRUE(log.Contains("PathTD Path: a path needs at least two waypoints, has 1"));
}

TEST_F(PathTDTest, TheBattleControllerInitialisesThePaths) {
    PathTD& path = PlainPath({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    // The scene has already registered the finder. Clearing it makes the last check prove that the
    // controller registers it again, just as the sections prove that the controller ran the path's
    // Init.
    PathFinder::instance.Clear(scene.finder);
    scene.Add<GameControl>("GameControl");
    EXPECT_EQ(path.wpSectionList.size(), 3u);
    EXPECT_EQ(PathFinder::instance.Get(), &scene.finder);
}

TEST_F(PathTDTest, UnknownSectionIsReported) {
    LogCapture log;
    PathTD& path = PlainPath({{0, 0, 0}, {1, 0, 0}});
    path.Init();
    // Two waypoints give sections 0 and 1, so 2 is one past the end and -1 one before the start.
    // Both give an empty route, and the error names the section asked for.
    EXPECT_TRUE(path.GetWPSectionPath(2).empty());
    EXPECT_TRUE(path.GetWPSectionPath(-1).empty());
    EXPECT_EQ(log.Count("PathTD Path: no waypoint section 2"), 1u);
}

TEST_F(PathTDTest, PathLineFollowsTheRoutes) {
    PathTD& path = PathOverPlatform();
    // The scene's builder switches the line off, so it is switched on here before the frame in
    // which Start reads it.
    path.createPathLine = true;
    scene.engine.Frame(test::kFrame);  // Start
    Transform* child = path.GetTransform().Find("PathLine");
    ASSERT_NE(child, nullptr);
    const LineRenderer* line = child->GetGameObject().GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positions, (Points{{-4, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}}));
    // No frame runs between this call and the check: the line is rebuilt during SetPath. Its
    // middle part follows the new route while the spawn point and destination stay.
    platform->subPathList[0].SetPath({{-1, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(line->positions, (Points{{-4, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {4, 0, 0}}));
}

TEST_F(PathTDTest, NoPathLineUnlessAsked) {
    PathTD& path = PlainPath({{0, 0, 0}, {1, 0, 0}});
    path.Init();
    scene.engine.Frame(test::kFrame);
    EXPECT_EQ(path.GetTransform().Find("PathLine"), nullptr);
}

}  // namespace
}  // namespace citadel
