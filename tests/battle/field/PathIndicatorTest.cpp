/*
 * Checks the trail that shows players a path: an emitter that waits, walks from waypoint to
 * waypoint, and emits particles as it goes. A test builds a path, hands it to a PathIndicator
 * together with a ParticleSystem, lets simulated time pass and compares the emitter's position
 * with distance = speed x time. Over a platform the indicator follows the platform's sub path, and
 * it takes over a new route as soon as SubPath::SetPath is called.
 */
#include "battle/field/PathIndicator.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "battle/field/PathTestScene.h"
#include "battle/field/SubPath.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/ParticleSystem.h"

namespace citadel {
namespace {

class PathIndicatorTest : public ::testing::Test {
protected:
    PathTD& PlainPath(const std::vector<glm::vec3>& points) {
        std::vector<GameObject*> waypoints;
        for (const glm::vec3& point : points) waypoints.push_back(&scene.Waypoint(point));
        PathTD& path = scene.Path(waypoints);
        path.Init();
        return path;
    }
    // Remembers the emitter it creates, so Position() may be called only after this, and a second
    // call makes Position() follow the newer emitter.
    PathIndicator& Indicator(PathTD& path) {
        GameObject& trail = GameObject::Create("Trail");
        emitter = &trail.AddComponent<ParticleSystem>();
        // Keeps the emitter from starting by itself, so that the particles counted are due to the
        // indicator.
        emitter->playOnAwake = false;
        emitter->lifetime = 100;  // every emitted particle stays countable
        emitter->maxParticles = 1000;
        emitter->speed = 0;
        return scene.Add<PathIndicator>("Indicator", [&](PathIndicator& indicator) {
            indicator.path = Ref<PathTD>(path);
            indicator.pSystem = Ref<ParticleSystem>(*emitter);
        });
    }
    glm::vec3 Position() const { return emitter->GetTransform().GetPosition(); }

    test::PathTestScene scene;
    ParticleSystem* emitter = nullptr;
};

TEST_F(PathIndicatorTest, WaitsThenWalksAndEmitsAtItsRate) {
    PathIndicator& indicator = Indicator(PlainPath({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}));
    // Just short of the two-second delay that applies when a test leaves delayBeforeStart alone.
    scene.RunSeconds(1.9);
    EXPECT_FALSE(indicator.moving);
    EXPECT_EQ(Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(emitter->ParticleCount(), 0u);
    EXPECT_EQ(emitter->emissionRate, 0.0f);
    scene.RunSeconds(0.1 + 1.0);  // one second of walking at 5 units per second
    EXPECT_TRUE(indicator.moving);
    EXPECT_LT(glm::distance(Position(), glm::vec3(5, 0, 0)), 0.2f);
    EXPECT_NEAR(static_cast<double>(emitter->ParticleCount()), 10.0, 1.0);
    // Half a second at 5 units per second covers 2.5 units of the second leg, from (5, 0, 0) to
    // (5, 0, 2.5).
    scene.RunSeconds(0.5);
    EXPECT_EQ(indicator.waypointID, 2);
    EXPECT_LT(glm::distance(Position(), glm::vec3(5, 0, 2.5f)), 0.2f);
    EXPECT_GT(emitter->GetTransform().Forward().z, 0.99f) << "faces where it walks";
}

TEST(PathIndicatorLoop, AfterTheDestinationStartsAgain) {
    struct Case {
        const char* name;
        bool loop;
        glm::vec3 afterEnd;  // where it is a fifth of a second after reaching the destination
    };
    // The extra 0.2 seconds is one unit of walking. Without a loop the trail jumps back to the
    // spawn point and reaches (1, 0, 0); with one it walks from (5, 0, 5) back toward waypoint 1
    // and reaches (5, 0, 4).
    const Case cases[] = {
        {"walking again from the spawn point", false, {1, 0, 0}},
        {"walking on toward the loop point", true, {5, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case, so that both trails start from time zero.
        test::PathTestScene local;
        PathTD& path = local.Path({&local.Waypoint({0, 0, 0}), &local.Waypoint({5, 0, 0}), &local.Waypoint({5, 0, 5})});
        path.loop = c.loop;
        path.loopPoint = 1;
        path.Init();
        GameObject& trail = GameObject::Create("Trail");
        ParticleSystem& system = trail.AddComponent<ParticleSystem>();
        local.Add<PathIndicator>("Indicator", [&](PathIndicator& indicator) {
            indicator.path = Ref<PathTD>(path);
            indicator.pSystem = Ref<ParticleSystem>(system);
            indicator.delayBeforeStart = 0;
        });
        local.RunSeconds(2.0 + 0.2);  // ten units take two seconds
        EXPECT_LT(glm::distance(trail.GetTransform().GetPosition(), c.afterEnd), 0.3f);
    }
}

TEST_F(PathIndicatorTest, TakesTheNewRouteOfThePlatformItWalksToward) {
    PlatformTD& platform = scene.Platform({10, 0, 0}, 3, 3, 1.0f);
    PathTD& path = scene.Path({&scene.Waypoint({0, 0, 0}), &platform.GetGameObject(), &scene.Waypoint({20, 0, 0})});
    path.Init();
    platform.InitNodeGraph(1.0f);
    scene.RunSearches();
    PathIndicator& indicator = Indicator(path);
    indicator.delayBeforeStart = 0;
    // Brings the trail to about x = 2.5, well before the platform, whose near edge is at x = 8.5.
    // It is heading for waypoint 1 but not yet on the sub path.
    scene.RunSeconds(0.5);
    ASSERT_EQ(indicator.waypointID, 1);
    // Index 2 is past the end of the two-point route set next, so keeping it would read outside
    // the list.
    indicator.subWaypointID = 2;
    platform.subPathList[0].SetPath({{9, 0, 1}, {11, 0, 1}});
    EXPECT_EQ(indicator.subPath, (std::vector<glm::vec3>{{9, 0, 1}, {11, 0, 1}}));
    EXPECT_EQ(indicator.subWaypointID, 1) << "clamped to the new route's last point";

    PathTD& other = PlainPath({{0, 0, 0}, {1, 0, 0}});
    SubPath foreign;
    foreign.parentPath = Ref<PathTD>(other);
    // The same waypoint number as the platform's on the indicator's own path, so only the parent
    // path tells the two apart.
    foreign.wpIDPlatform = 1;
    foreign.SetPath({{0, 0, 0}});
    EXPECT_EQ(indicator.subPath.size(), 2u) << "another path's change is not ours";
}

TEST_F(PathIndicatorTest, WithoutAnEmitterItReportsAndStays) {
    LogCapture log;
    PathTD& path = PlainPath({{0, 0, 0}, {5, 0, 0}});
    PathIndicator& indicator =
        scene.Add<PathIndicator>("Indicator", [&](PathIndicator& i) { i.path = Ref<PathTD>(path); });
    // Longer than the start delay, so standing still is not just the normal wait.
    scene.RunSeconds(3);
    EXPECT_FALSE(indicator.moving);
    EXPECT_TRUE(log.Contains("PathIndicator Indicator: needs a path of two waypoints and an emitter"));
}

}  // namespace
}  // namespace citadel
