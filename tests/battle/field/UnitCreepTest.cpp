/*
 * Drives creeps through whole engine frames and checks what a battle sees of them: position,
 * remaining distance, wave counts, life, rewards and their return to the pool. The first fixture
 * sets up a battle with a game control, resources and a spawn manager, and its tests walk creeps
 * along plain waypoint paths. The second puts a platform in the path, so that building towers
 * makes creeps search for new routes. In both, creeps are cloned from templates by the object pool
 * and must be given their path through Init before the first frame. Events are recorded through
 * subscriptions, so several tests check the order of calls as well as the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/abilities/AbilityManager.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/PathTD.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/SubPath.h"
#include "battle/field/UnitCreep.h"
#include "battle/units/UnitAnimation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kStep = 0.02f;  // one frame is one physics step
// Tolerance for positions and distances that add up over many steps, where float rounding rules
// out exact equality. Places a creep lands on exactly, such as a waypoint it snaps to, are
// compared with EXPECT_EQ instead.
constexpr float kNear = 1e-4f;
const std::vector<glm::vec3> kElbow{{0, 0, 0}, {10, 0, 0}, {10, 0, 5}};  // 15 long

// Both halves matter: a destroyed creep can stay active for a while to play its last animation,
// and it counts as returned once it is inactive and hangs under the pool's own transform.
bool IsParked(const GameObject& obj) {
    return !obj.IsActiveSelf() && obj.GetTransform().GetParent() == &ObjectPoolManager::GetOPMTransform();
}

// A battle with 10 life, three resources and a spawn manager of five waves that never start by themselves;
// creeps are spawned from inactive templates through the pool and enlisted in their wave as the manager's
// sub-waves do, so the manager's counts show when each leaves its wave.
class UnitCreepTest : public ::testing::Test {
protected:
    // The control and spawner objects are switched off while their components are added and filled
    // in, so that whatever runs on activation finds timeStep, the mode and the wave list already
    // set.
    UnitCreepTest() {
        engine.Scenes().CreateScene("Battle");
        GameObject& control = GameObject::Create("GameControl");
        control.SetActive(false);
        control.AddComponent<GameControl>().timeStep = kStep;
        control.SetActive(true);
        GameObject& resourceObject = GameObject::Create("Resources");
        resources = &resourceObject.AddComponent<ResourceManager>();
        ResourceManager::instance.Set(*resources);
        // Rewards are reported with one entry per resource, so this size is what the reward test
        // relies on when it expects three amounts.
        resources->rscList.resize(3);
        // A fixed seed makes path offsets, reward draws and the scatter of split children the same
        // on each run.
        Random::InitState(5);
        GameObject& spawnerObject = GameObject::Create("SpawnManager");
        spawnerObject.SetActive(false);
        spawner = &spawnerObject.AddComponent<SpawnManager>();
        spawner->spawnMode = _SpawnMode::Round;
        // One wave is filled in and copied five times, which gives valid wave ids 0 to 4. Spawn
        // indexes the list with the id unchecked.
        Wave wave;
        wave.subWaveList[0].unit = &AddObjectTemplate("Wave creep");
        spawner->waveList.assign(5, wave);
        spawnerObject.SetActive(true);
    }

    // Builds the path switched off, with one child waypoint per point, then activates it and calls
    // Init. The author callback runs after the defaults and before activation, so it can override
    // them, as the tests for offsets and loops do.
    PathTD& AddPath(const std::vector<glm::vec3>& points, const std::function<void(PathTD&)>& author = {}) {
        GameObject& object = GameObject::Create("Path");
        object.SetActive(false);
        PathTD& path = object.AddComponent<PathTD>();
        path.createPathLine = false;
        // Without a random sideways offset a creep walks exactly through the points, and its
        // position can be compared with plain numbers.
        path.dynamicOffset = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& waypoint = GameObject::Create("Waypoint" + std::to_string(i), &object.GetTransform());
            waypoint.GetTransform().SetPosition(points[i]);
            path.wpList.emplace_back(&waypoint);
        }
        if (author) author(path);
        object.SetActive(true);
        path.Init();
        return path;
    }

    // A template outside every scene, as loaded content is.
    GameObject& AddObjectTemplate(const char* name) {
        return library->GetTransform().AdoptChild(std::make_unique<GameObject>(name));
    }
    // 100 hit points, 5 units a second, no regeneration.
    GameObject& AddTemplate(const std::function<void(UnitCreep&)>& author = {}) {
        // The callback runs last and edits the template itself, so its values hold for each creep
        // spawned from it. The single stats entry is there for tests that set stats[0].
        GameObject& object = AddObjectTemplate("Creep");
        UnitCreep& creep = object.AddComponent<UnitCreep>();
        creep.stats.emplace_back();
        creep.defaultHP = 100;
        creep.HPRegenRate = 0;
        creep.moveSpeed = 5;
        if (author) author(creep);
        return object;
    }

    // Init gets the spawn count before it is raised, so the first creep has id 0 and the second id
    // 1. The three counters are then raised by hand, because the creep did not come from one of
    // the manager's sub-waves; without that, its later departure would have nothing to count down
    // from.
    UnitCreep& Spawn(GameObject& prefab, PathTD& path, int wave = 0) {
        const glm::vec3 at = path.GetSpawnPoint()->GetTransform().GetPosition();
        GameObject* spawned = ObjectPoolManager::Spawn(&prefab, at, glm::quat(1, 0, 0, 0));
        UnitCreep& creep = *spawned->GetComponent<UnitCreep>();
        creep.Init(path, spawner->totalSpawnCount, wave);
        spawner->totalSpawnCount += 1;
        spawner->activeUnitCount += 1;
        spawner->waveList[static_cast<size_t>(wave)].activeUnitCount += 1;
        return creep;
    }
    // Makes a new template on each call, and with it a new pool entry. A test that wants the same
    // object back for a second life has to keep its prefab and use the overload above.
    UnitCreep& Spawn(PathTD& path, const std::function<void(UnitCreep&)>& author = {}) {
        return Spawn(AddTemplate(author), path);
    }

    // Creeps the spawn manager counts in play: of wave `wave`, or of every wave.
    int InPlay(int wave = -1) const {
        return wave < 0 ? spawner->activeUnitCount : spawner->waveList[static_cast<size_t>(wave)].activeUnitCount;
    }
    // The creeps of `prefab` in play, in scene order.
    std::vector<UnitCreep*> InPlayOf(const std::string& name) {
        // Matches by unitName, so a test has to name its template first. Creeps that are destroyed
        // but still waiting to be parked are left out.
        std::vector<UnitCreep*> found;
        for (UnitCreep* creep : engine.Scenes().FindObjectsOfType<UnitCreep>())
            if (creep->unitName == name && !creep->IsDestroyed()) found.push_back(creep);
        return found;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kStep);
    }
    // Gives up after the limit without failing, since the outcome of RunFor is dropped. The
    // expectations after a call are what catch a condition that was not met in time.
    void RunUntil(const std::function<bool()>& done, double limit = 20) { engine.RunFor(limit, kStep, done); }

    // Declared first, so it is built before the other members and destroyed after them; the
    // templates and the log go while the engine still exists.
    Engine engine;
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    LogCapture log;
    // This pointer and the next refer to components owned by scene objects. They dangle once such
    // an object is destroyed, which one test does on purpose with the spawner.
    ResourceManager* resources = nullptr;
    SpawnManager* spawner = nullptr;
    // One shared list for different kinds of event, so that comparing it with an expected list
    // also checks the order between them.
    std::vector<std::string> calls;
};

// A flying creep goes on layer 30, a walking one on 31. A template without a collider gets a
// sphere of radius 0.5, while one that brings its own keeps it, here with radius 2, and gets no
// second one.
TEST_F(UnitCreepTest, CreationPutsTheCreepOnItsLayerWithACollider) {
    struct Case {
        bool flying;
        bool authoredCollider;
        int layer;
    };
    for (const Case& c : {Case{false, false, 31}, Case{true, false, 30}, Case{false, true, 31}}) {
        SCOPED_TRACE(c.flying);
        GameObject& prefab = AddTemplate([&](UnitCreep& u) { u.flying = c.flying; });
        if (c.authoredCollider) prefab.AddComponent<SphereCollider>().radius = 2;
        UnitCreep& creep = Spawn(prefab, AddPath(kElbow));
        EXPECT_TRUE(creep.IsCreep());
        EXPECT_EQ(creep.GetGameObject().layer, c.layer);
        ASSERT_EQ(creep.GetGameObject().GetComponents<Collider>().size(), 1u);
        EXPECT_EQ(creep.GetComponent<SphereCollider>()->radius, c.authoredCollider ? 2 : 0.5f);
    }
}

// The creep stands on waypoint 0, so it heads for waypoint 1, and its sub-path holds the points
// still to be reached without the one it starts from. The distance is 10 for the first leg plus 5
// for the second.
TEST_F(UnitCreepTest, InitStartsAtTheFirstSectionWithTheWholePathAhead) {
    PathTD& path = AddPath(kElbow);
    UnitCreep& creep = Spawn(AddTemplate(), path, 4);
    EXPECT_EQ(creep.instanceID, spawner->totalSpawnCount - 1);
    EXPECT_EQ(creep.waveID, 4);
    EXPECT_EQ(creep.waypointID, 1);
    EXPECT_EQ(creep.subWaypointID, 0);
    EXPECT_EQ(creep.subPath, (std::vector<glm::vec3>{{10, 0, 0}}));
    EXPECT_FLOAT_EQ(creep.GetDistFromDestination(), 15);
    EXPECT_FLOAT_EQ(creep.CalculateDistFromDestination(), 15);
    EXPECT_EQ(creep.HP, 100);
}

TEST_F(UnitCreepTest, EachCreepWalksItsOwnParallelLine) {
    PathTD& path = AddPath(kElbow, [](PathTD& p) { p.dynamicOffset = 1; });
    // 50 units a second times 0.02 seconds is 1 unit a step, so ten steps cover the first leg of
    // 10.
    GameObject& prefab = AddTemplate([](UnitCreep& u) { u.moveSpeed = 50; });
    std::vector<glm::vec3> offsets;
    for (int i = 0; i < 8; ++i) {
        UnitCreep& creep = Spawn(prefab, path);
        const glm::vec3 offset = creep.GetPathDynamicOffset();
        EXPECT_EQ(offset.y, 0);
        EXPECT_LE(std::abs(offset.x), 1);
        EXPECT_LE(std::abs(offset.z), 1);
        EXPECT_EQ(creep.GetPosition(), offset) << "moved onto its line at once";
        Steps(10);  // 10 units in one step each of 1: at waypoint 1
        // The whole line is shifted by the offset rather than converging on the waypoint: with an
        // offset of (0.3, 0, -0.2) the creep would stand at (10.3, 0, -0.2).
        EXPECT_NEAR(glm::distance(creep.GetPosition(), glm::vec3(10, 0, 0) + offset), 0, kNear);
        offsets.push_back(offset);
        creep.Destroyed();
        // A destroyed creep goes back to the pool during the next frame, which also keeps it out
        // of the way of the next pass.
        Steps(1);
    }
    EXPECT_NE(offsets.front(), offsets.back()) << "drawn anew for every life";
}

TEST_F(UnitCreepTest, WalkingShortensTheEstimateStepByStep) {
    UnitCreep& creep = Spawn(AddPath(kElbow));
    Steps(10);  // 0.1 a step
    EXPECT_NEAR(creep.GetPosition().x, 1, kNear);
    EXPECT_NEAR(creep.GetDistFromDestination(), 14, kNear);
    // The first figure is the running estimate, the second is worked out from where the creep
    // stands. Comparing both with 14 shows that the estimate does not drift from the real
    // distance.
    EXPECT_NEAR(creep.CalculateDistFromDestination(), 14, kNear);
}

// The slow multiplies the speed: 5 times 0.5 is 2.5, or 0.05 a step, which gives 0.5 after ten
// steps. The twenty steps after the stun last 0.4 seconds, well inside its one second, so neither
// the position nor the distance may change.
TEST_F(UnitCreepTest, SlowAndStunHoldTheCreepBack) {
    UnitCreep& creep = Spawn(AddPath(kElbow));
    creep.ApplySlow(Slow(0.5f, 10));
    EXPECT_FLOAT_EQ(creep.GetMoveSpeed(), 2.5f);
    Steps(10);
    EXPECT_NEAR(creep.GetPosition().x, 0.5f, kNear);
    EXPECT_NEAR(creep.GetDistFromDestination(), 14.5f, kNear);
    creep.ApplyStun(1);
    Steps(20);
    EXPECT_NEAR(creep.GetPosition().x, 0.5f, kNear) << "a stunned creep stands";
    EXPECT_NEAR(creep.GetDistFromDestination(), 14.5f, kNear) << "and its estimate with it";
}

// At 1000 units a second a step could cover 20, more than either leg, so each move is cut short at
// the point ahead. Reaching a point and turning to the next take separate steps, which makes four
// steps for two legs: move, advance, move, arrive.
TEST_F(UnitCreepTest, AFastCreepReachesOnePointPerStepAndNeverOvershoots) {
    UnitCreep& creep = Spawn(AddPath(kElbow), [](UnitCreep& u) { u.moveSpeed = 1000; });
    Steps(1);
    EXPECT_EQ(creep.GetPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(creep.waypointID, 1);
    Steps(1);
    EXPECT_EQ(creep.GetPosition(), glm::vec3(10, 0, 0)) << "the step that finds the point reached does not move";
    EXPECT_EQ(creep.waypointID, 2);
    Steps(1);
    EXPECT_EQ(creep.GetPosition(), glm::vec3(10, 0, 5));
    EXPECT_EQ(InPlay(), 1);
    Steps(1);
    EXPECT_EQ(InPlay(), 0) << "arrived";
}

// The facing shows in the sign of the x scale, -1 for right and 1 for left. One step is enough to
// set it, and the heading along z covers the case in which x gives no direction.
TEST_F(UnitCreepTest, ASideViewCreepMirrorsToFaceWhereItWalks) {
    struct Case {
        const char* name;
        glm::vec3 to;
        glm::vec3 scale;
    };
    for (const Case& c : {Case{"+x", {10, 0, 0}, {-1, 1, 1}}, Case{"-x", {-10, 0, 0}, {1, 1, 1}},
                          Case{"+z counts as right", {0, 0, 10}, {-1, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        UnitCreep& creep = Spawn(AddPath({{0, 0, 0}, c.to}));
        Steps(1);
        EXPECT_EQ(creep.GetTransform().GetLocalScale(), c.scale);
        EXPECT_EQ(creep.GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)) << "mirrors, never turns";
    }
}

// The creep starts facing +z and has to turn 90 degrees towards +x. With rotateSpd 5 and a step of
// 0.02 the first step turns it a tenth of that, 9 degrees, and sin 9° is about 0.16, inside the
// bounds below.
TEST_F(UnitCreepTest, ATurningCreepSwingsTowardsItsHeading) {
    UnitCreep& creep = Spawn(AddPath({{0, 0, 0}, {10, 0, 0}}), [](UnitCreep& u) {
        u.rotateTowardsDestinationX = false;
        u.rotateSpd = 5;  // a tenth of the way per step
    });
    Steps(1);
    const glm::vec3 forward = creep.GetTransform().Forward();
    EXPECT_GT(forward.x, 0.1f);
    EXPECT_LT(forward.x, 0.2f) << "a slerp by a tenth of 90 degrees";
    // Each step leaves nine tenths of the remaining angle, so after 61 steps about 0.15 degrees
    // are left. The creep has then walked about 6 of its 10 units and still has the same heading.
    Steps(60);
    EXPECT_NEAR(creep.GetTransform().Forward().x, 1, kNear);
    EXPECT_EQ(creep.GetTransform().GetLocalScale(), glm::vec3(1, 1, 1));
}

// Thousands of creeps walk every step, and each change of a transform is counted for those who keep what they read
// from it: a step turns and moves a creep with one change, and a side-view creep that keeps facing one way leaves
// its scale alone.
TEST_F(UnitCreepTest, AStepChangesAWalkingCreepsTransformOnce) {
    struct Case {
        const char* name;
        bool sideView;
    };
    for (const Case& c : {Case{"turning", false}, Case{"side view", true}}) {
        SCOPED_TRACE(c.name);
        UnitCreep& creep = Spawn(AddPath({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}),
                                 [&](UnitCreep& u) { u.rotateTowardsDestinationX = c.sideView; });
        // Taken before counting starts, because the first step of the side-view creep also flips
        // its scale. The eleven steps together cover 1.1 units, so the creep stays on its first
        // leg and has no corner to turn.
        Steps(1);
        const glm::vec3 start = creep.GetPosition();
        // The counter is shared by all transforms, so nothing else in the scene may move while it
        // is compared.
        const uint64_t before = Transform::ChangeCount();
        Steps(10);
        EXPECT_EQ(Transform::ChangeCount() - before, 10u);
        EXPECT_NEAR(glm::distance(creep.GetPosition(), start), 10 * 5 * kStep, kNear) << "it walked all the same";
        // Takes the creep out of play, as its steps would otherwise add to the shared count in the
        // next case.
        ObjectPoolManager::Unspawn(&creep.GetGameObject());
    }
}

// The spawn manager hears the arrival before listeners that subscribed after it; once the arrival has lost the
// battle, nothing is counted any more.
TEST_F(UnitCreepTest, ArrivalCostsLifeThenAnnouncesTheCreepWhichClearsItAndLeavesPlay) {
    struct Case {
        const char* name;
        int lifeCost;
        int lifeLeft;
        std::vector<std::string> calls;
    };
    // Each case starts with 2 life. A cost of 1 leaves 1; a cost of 3 is announced in full as -3,
    // but the life stops at 0. In the lost battle the creep is still counted when the arrival is
    // heard, hence 1 in play instead of 0.
    const Case cases[] = {
        {"life left", 1, 1, {"-1", "event, 0 in play"}},
        {"the battle lost", 3, 0, {"-3", "lost", "event, 1 in play"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's battle lives through both cases, so the life left by the first must be set
        // back before the second.
        GameControl::instance->playerLife = 2;
        calls.clear();
        Subscription lifeSub =
            Citadel::onLifeE.Subscribe([this](int value) { calls.push_back(std::to_string(value)); });
        Subscription overSub =
            Citadel::onGameOverE.Subscribe([this](bool won) { calls.push_back(won ? "won" : "lost"); });
        Subscription arrivedSub = Citadel::onCreepDestinationE.Subscribe(
            [this](UnitCreep&) { calls.push_back("event, " + std::to_string(InPlay(0)) + " in play"); });
        UnitCreep& creep = Spawn(AddPath(kElbow), [&](UnitCreep& u) { u.lifeCost = c.lifeCost; });
        RunUntil([&] { return !calls.empty(); });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(GameControl::GetPlayerLife(), c.lifeLeft);
        EXPECT_TRUE(creep.IsDestroyed());
        // The creep is marked destroyed at the arrival itself but is parked by a later frame.
        Steps(1);
        EXPECT_TRUE(IsParked(creep.GetGameObject())) << "no destination animation: gone at once";
    }
}

// The clip's length of 1 second is how long the creep stays out of the pool after its arrival. The
// allowance of two steps covers the frames in which the arrival and the parking are noticed.
TEST_F(UnitCreepTest, TheDestinationAnimationDelaysTheReturnToThePool) {
    GameObject& prefab = AddTemplate();
    GameObject& model = GameObject::Create("Model", &prefab.GetTransform());
    UnitAnimation& animation = prefab.AddComponent<UnitAnimation>();
    animation.animator = model.AddComponent<Animator>();
    animation.clipDestination = {"Escape", 1.0f};
    UnitCreep& creep = Spawn(prefab, AddPath({{0, 0, 0}, {1, 0, 0}}));
    RunUntil([&] { return creep.IsDestroyed(); });
    const double arrived = Time::GameTime();
    RunUntil([&] { return IsParked(creep.GetGameObject()); });
    EXPECT_NEAR(Time::GameTime() - arrived, 1.0, 2 * kStep);
}

// The creep's animation hears its speed after every frame, slows included, and again in each life from the pool.
TEST_F(UnitCreepTest, TheAnimationHearsTheSpeedAfterEachFrame) {
    GameObject& prefab = AddTemplate();
    GameObject& model = GameObject::Create("Model", &prefab.GetTransform());
    prefab.AddComponent<UnitAnimation>().animator = model.AddComponent<Animator>();
    PathTD& path = AddPath(kElbow);
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        UnitCreep& creep = Spawn(prefab, path);
        // Looked up again for each life, because the pool keeps more than one copy and may hand
        // out a different object.
        const Animator& animator = *creep.GetGameObject().GetComponentInChildren<Animator>();
        Steps(1);
        EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 5);
        // Lasts 10 seconds, far longer than the one step that follows, so the slow cannot run out
        // before the speed is read.
        creep.ApplySlow(Slow(0.5f, 10));
        Steps(1);
        EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
        ObjectPoolManager::Unspawn(&creep.GetGameObject());
        Steps(1);
    }
}

// From the last waypoint the creep heads back to waypoint 1 instead of being destroyed. Three
// arrivals at a cost of 1 take the life from 10 to 7, while the wave count drops at the first
// arrival and then stays at 0.
TEST_F(UnitCreepTest, ALoopingCreepCostsLifeEveryRoundButClearsItsWaveOnce) {
    PathTD& path = AddPath({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, [](PathTD& p) {
        p.loop = true;
        p.loopPoint = 1;
    });
    int arrivals = 0;
    Subscription arrivedSub = Citadel::onCreepDestinationE.Subscribe([&](UnitCreep&) { ++arrivals; });
    UnitCreep& creep = Spawn(path);
    RunUntil([&] { return arrivals == 3; });
    EXPECT_EQ(GameControl::GetPlayerLife(), 7);
    EXPECT_EQ(InPlay(0), 0) << "counted out once, at its first arrival";
    EXPECT_EQ(InPlay(), 0);
    EXPECT_FALSE(creep.IsDestroyed());
    EXPECT_EQ(creep.waypointID, 1) << "back at the loop point";
    EXPECT_NEAR(creep.GetDistFromDestination(), creep.CalculateDistFromDestination(), kNear)
        << "the estimate restarts with the round";
    // A second of further walking shows that no delayed return to the pool was started by the
    // arrivals.
    Steps(50);
    EXPECT_FALSE(IsParked(creep.GetGameObject()));
}

// The maximum is excluded unless it equals the minimum, in which case that value is paid. Lists
// shorter than the resource list pay 0 for the rest, and entries beyond it are ignored.
TEST_F(UnitCreepTest, RewardsAreDrawnFromMinIncludedToMaxExcluded) {
    struct Case {
        const char* name;
        std::vector<int> min, max;
        std::vector<std::vector<int>> allowed;  // per resource
    };
    const Case cases[] = {
        {"5 to 10", {5, 0, 0}, {10, 0, 0}, {{5, 6, 7, 8, 9}, {0}, {0}}},
        {"equal bounds", {7, 7, 7}, {7, 7, 7}, {{7}, {7}, {7}}},
        {"two of three listed", {1, 2}, {1, 2}, {{1}, {2}, {0}}},
        {"one too many", {1, 1, 1, 9}, {1, 1, 1, 9}, {{1}, {1}, {1}}},
    };
    PathTD& path = AddPath(kElbow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& prefab = AddTemplate([&](UnitCreep& u) {
            u.valueRscMin = c.min;
            u.valueRscMax = c.max;
        });
        // Collects the distinct amounts per resource. They turn up in random order and are sorted
        // before the comparison.
        std::vector<std::vector<int>> seen(3);
        Subscription rewardSub = Citadel::onResourceE.Subscribe([&](std::span<const int> gained) {
            ASSERT_EQ(gained.size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                if (std::find(seen[i].begin(), seen[i].end(), gained[i]) == seen[i].end()) seen[i].push_back(gained[i]);
        });
        // With five equally likely amounts, the chance that 60 draws miss one of them is below one
        // in 100,000, and the fixed seed makes the result repeatable.
        for (int kill = 0; kill < 60; ++kill) {
            Spawn(prefab, path).Destroyed();
            Steps(1);
        }
        for (auto& values : seen) std::sort(values.begin(), values.end());
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(UnitCreepTest, LifeValueIsGrantedOnDeathButNotOnArrival) {
    UnitCreep& killed = Spawn(AddPath(kElbow), [](UnitCreep& u) { u.lifeValue = 2; });
    // Destroyed is called directly, without any damage, which is enough to run the whole death
    // with its rewards: 10 life plus 2 gives 12. The second creep has no lifeValue set and leaves
    // the 12 as it is.
    killed.Destroyed();
    EXPECT_EQ(GameControl::GetPlayerLife(), 12);
    UnitCreep& worthless = Spawn(AddPath(kElbow));
    worthless.Destroyed();
    EXPECT_EQ(GameControl::GetPlayerLife(), 12);
}

// The largest energy reward with a perk bonus beyond an int is held at the end of the range instead of wrapping
// round (or of an undefined conversion of the bonus).
TEST_F(UnitCreepTest, AnEnergyRewardBeyondAnIntStopsAtItsEnd) {
    GameObject& managers = GameObject::Create("Managers");
    managers.AddComponent<PerkManager>().energyCreepKilledBonus = 3e9f;
    AbilityManager& abilities = managers.AddComponent<AbilityManager>();
    // No energy comes in over time, and the cap is set far above the int range, so neither can
    // hide where the reward itself stops.
    abilities.energyRate = 0;
    abilities.fullEnergy = 1e12f;
    Spawn(AddPath(kElbow), [](UnitCreep& u) { u.valueEnergyGain = std::numeric_limits<int>::max(); }).Destroyed();
    // The largest int, 2147483647, has no exact float and rounds to 2147483648. The same
    // conversion on this side makes the exact comparison valid.
    EXPECT_EQ(AbilityManager::GetEnergy(), static_cast<float>(std::numeric_limits<int>::max()));
}

TEST_F(UnitCreepTest, ASplitCreepsChildrenCarryOnFromWhereItDied) {
    // The name tells the children apart from their parent when InPlayOf gathers them.
    GameObject& childPrefab = AddTemplate([](UnitCreep& u) { u.unitName = "Shard"; });
    PathTD& path = AddPath(kElbow);
    UnitCreep& parent = Spawn(AddTemplate([&](UnitCreep& u) {
                                  u.defaultShield = 40;
                                  u.spawnUponDestroyed = &childPrefab;
                                  u.spawnUponDestroyedCount = 3;
                                  u.spawnUnitHPMultiplier = 0.5f;
                              }),
                              path, 2);
    // At 0.1 a step, 120 steps cover at most 12 units, beyond the corner at 10 and short of the
    // end at 15, so the parent dies on its second section.
    Steps(120);  // past waypoint 1
    ASSERT_EQ(parent.waypointID, 2);
    // Had the parent left its wave before the children joined, the spawned wave would have been cleared.
    spawner->waveList[2].spawned = true;
    Subscription clearedSub =
        Citadel::onWaveClearedE.Subscribe([&](int id) { calls.push_back("cleared " + std::to_string(id)); });
    Subscription killedSub = Citadel::onCreepDestroyedE.Subscribe([&](UnitCreep& creep) {
        calls.push_back("event, " + std::to_string(InPlay(2)) + " in play");
        EXPECT_EQ(&creep, &parent);
    });
    const glm::vec3 deathPoint = parent.GetPosition();
    parent.Destroyed();
    // The wave held the parent alone; three children joined and the parent left before this
    // listener ran, 1 + 3 - 1 = 3. The list also shows that no wave was reported cleared in
    // between.
    EXPECT_EQ(calls, (std::vector<std::string>{"event, 3 in play"}));
    const std::vector<UnitCreep*> children = InPlayOf("Shard");
    ASSERT_EQ(children.size(), 3u);
    for (const UnitCreep* child : children) {
        EXPECT_EQ(child->unitName, "Shard");
        EXPECT_TRUE(child->GetGameObject().IsActive());
        EXPECT_EQ(child->HP, 50);
        EXPECT_EQ(child->defaultHP, 50);
        // The child's template sets no shield, so the 20 has to be half of the parent's 40. The
        // multiplier applies to the parent's values, for hit points and shield alike.
        EXPECT_EQ(child->shield, 20);
        EXPECT_EQ(child->waveID, 2);
        EXPECT_EQ(child->waypointID, 2);
        EXPECT_EQ(child->subPath, parent.subPath);
        // Children are scattered by up to 0.5 along x and along z, so the farthest corner is 0.5
        // times the root of 2, about 0.71, from the point of death.
        EXPECT_LE(glm::distance(child->GetPosition(), deathPoint), 0.5f * std::sqrt(2.0f) + kNear);
        EXPECT_EQ(child->GetPosition().y, deathPoint.y);
    }
    EXPECT_NE(children[0]->instanceID, children[1]->instanceID) << "ids come from the spawn manager";
    // A split child's id is the spawn count after it was added, whereas the fixture's Spawn hands
    // out the count before.
    EXPECT_EQ(children[2]->instanceID, spawner->totalSpawnCount);
    // Each child costs 1 life on arrival, 10 - 3 = 7, and the wave is cleared when the last of
    // them has left it.
    RunUntil([&] { return InPlay(2) == 0; });
    EXPECT_EQ(GameControl::GetPlayerLife(), 7) << "on along the same section to the destination";
    EXPECT_EQ(calls.back(), "cleared 2");
}

TEST_F(UnitCreepTest, WithoutASpawnManagerTheChildrenShareTheirParentsID) {
    GameObject& childPrefab = AddTemplate([](UnitCreep& u) { u.unitName = "Shard"; });
    UnitCreep& parent = Spawn(AddPath(kElbow), [&](UnitCreep& u) {
        u.spawnUponDestroyed = &childPrefab;
        u.spawnUponDestroyedCount = 2;
    });
    // From here on the spawner pointer dangles, so the parent has to be spawned earlier and InPlay
    // and Spawn must not be used again in this test.
    DestroyImmediate(spawner->GetGameObject());
    // With no manager there is no new id to give, and -1 says so. The split then falls back on the
    // parent's id for its children.
    ASSERT_EQ(SpawnManager::AddDestroyedSpawn(parent), -1);
    parent.Destroyed();
    const std::vector<UnitCreep*> children = InPlayOf("Shard");
    ASSERT_EQ(children.size(), 2u);
    for (const UnitCreep* child : children) EXPECT_EQ(child->instanceID, parent.instanceID);
}

// The template is rejected before a child is counted, so the total stays put, the parent still
// leaves its wave, and the log names the object at fault.
TEST_F(UnitCreepTest, AChildTemplateWithoutACreepIsRefused) {
    GameObject& rock = AddObjectTemplate("Rock");
    UnitCreep& parent = Spawn(AddPath(kElbow), [&](UnitCreep& u) {
        u.spawnUponDestroyed = &rock;
        u.spawnUponDestroyedCount = 2;
    });
    const int spawned = spawner->totalSpawnCount;
    parent.Destroyed();
    EXPECT_EQ(spawner->totalSpawnCount, spawned) << "no child joined the wave";
    EXPECT_EQ(InPlay(), 0) << "the parent left it";
    EXPECT_NE(log.Text().find("spawnUponDestroyed names \"Rock\", which has no UnitCreep"), std::string::npos)
        << log.Text();
}

// However a life ends, the creep leaves its wave once; the pool's next use of the same object is a new life that
// counts afresh.
TEST_F(UnitCreepTest, EachLifeLeavesItsWaveOnce) {
    PathTD& path = AddPath({{0, 0, 0}, {1, 0, 0}});
    GameObject& prefab = AddTemplate();
    UnitCreep& creep = Spawn(prefab, path);
    creep.Destroyed();
    Citadel::OnUnitCreepDestroyed(creep);  // its death heard again
    Citadel::OnCreepDestination(creep);    // and an arrival after it
    // Its death and arrival were announced three times in all, yet the wave was counted down once.
    // The countedForWave flag, checked further down, has to be clear again for the next life.
    EXPECT_EQ(InPlay(0), 0);
    Steps(1);
    ASSERT_TRUE(IsParked(creep.GetGameObject()));
    // Goes into wave 1, so that this extra creep does not disturb the counts of wave 0 that the
    // test watches.
    Spawn(prefab, path, 1);  // the pool opened with two copies: the other one comes out first
    UnitCreep& again = Spawn(prefab, path);
    ASSERT_EQ(&again, &creep) << "the pool hands out the parked object";
    EXPECT_FALSE(again.countedForWave);
    EXPECT_EQ(InPlay(0), 1);
    RunUntil([&] { return again.IsDestroyed(); });
    EXPECT_EQ(InPlay(0), 0) << "arrived: counted out in its new life";
    Steps(1);
    EXPECT_TRUE(IsParked(again.GetGameObject()));
    EXPECT_EQ(InPlay(0), 0) << "parking counts nothing";
}

// As with the arrival, the clip's length, here 0.5 seconds, is the delay before parking. The creep
// had walked one step of 0.1 when it died and must still be there afterwards.
TEST_F(UnitCreepTest, TheDestroyedAnimationDelaysTheReturnToThePool) {
    GameObject& prefab = AddTemplate();
    GameObject& model = GameObject::Create("Model", &prefab.GetTransform());
    UnitAnimation& animation = prefab.AddComponent<UnitAnimation>();
    animation.animator = model.AddComponent<Animator>();
    animation.clipDestroyed = {"Die", 0.5f};
    UnitCreep& creep = Spawn(prefab, AddPath(kElbow));
    Steps(1);  // the animation registers itself before the first frame
    creep.Destroyed();
    const double died = Time::GameTime();
    RunUntil([&] { return IsParked(creep.GetGameObject()); });
    EXPECT_NEAR(Time::GameTime() - died, 0.5, 2 * kStep);
    EXPECT_NEAR(creep.GetPosition().x, 0.1f, kNear) << "a destroyed creep walks no further";
}

// The mask has one bit per layer. Support creeps look for layers 31 and 30, those of walking and
// flying creeps, offensive ones for layer 29, and the default type for nothing. The support
// routine runs for the support type alone.
TEST_F(UnitCreepTest, TypesSetWhatTheCreepLooksFor) {
    struct Case {
        _CreepType type;
        uint32_t mask;
    };
    for (const Case& c : {Case{_CreepType::Default, 0}, Case{_CreepType::Offense, 1u << 29},
                          Case{_CreepType::Support, 1u << 31 | 1u << 30}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UnitCreep& creep = Spawn(AddPath(kElbow), [&](UnitCreep& u) { u.type = c.type; });
        EXPECT_EQ(creep.GetTargetMask(), c.mask);
        EXPECT_EQ(creep.supportRoutineRunning, c.type == _CreepType::Support);
    }
}

TEST_F(UnitCreepTest, AnAttackerThatStopsToAttackStandsWhileItHasATarget) {
    GameObject& tower = GameObject::Create("Tower");
    tower.SetActive(false);
    tower.layer = Citadel::GetLayerTower();
    // About 3.6 from the start of the path (the root of 9 + 4), so the tower is within the range
    // of 4 before the creep has taken a step, and x can be expected to be exactly 0.
    tower.GetTransform().SetPosition({3, 0, 2});
    tower.AddComponent<SphereCollider>();
    Unit& towerUnit = tower.AddComponent<Unit>();
    towerUnit.stats.emplace_back();
    tower.SetActive(true);
    towerUnit.Init();
    UnitCreep& creep = Spawn(AddPath(kElbow), [](UnitCreep& u) {
        u.type = _CreepType::Offense;
        u.stopToAttack = true;
        u.stats[0].range = 4;
    });
    Steps(10);
    ASSERT_EQ(creep.target.Get(), &towerUnit);
    EXPECT_EQ(creep.GetPosition().x, 0);
    // Twenty steps leave time to notice that the target is gone and to start walking again.
    towerUnit.Destroyed();
    Steps(20);
    EXPECT_GT(creep.GetPosition().x, 0) << "walks on once the target is gone";
}

// Creeps crossing a 5 x 3 platform of one-unit cells between (-5, 0, 0) and (5, 0, 0); the first route runs along
// the middle row, unsmoothed.
class UnitCreepRerouteTest : public ::testing::Test {
protected:
    // The settings come before the first search: with smoothing off a route is the plain list of
    // cell centres the tests compare with. The path is initialised before the platform builds its
    // graph, and RunSearches then completes the queued search, so the platform has its route
    // before a creep is spawned.
    UnitCreepRerouteTest() {
        Time::SetFixedDeltaTime(kStep);
        ObjectPoolManager::Init();
        scene.finder.pathSmoothing = _PathSmoothing::Off;
        platform = &scene.Platform({0, 0, 0}, 5, 3, 1.0f);
        // The platform sits between the two waypoints and is therefore waypoint 1. A creep with
        // waypointID 1 is on its way to or across the platform, and one with waypointID 2 has left
        // it.
        path = &scene.Path({&scene.Waypoint({-5, 0, 0}), &platform->GetGameObject(), &scene.Waypoint({5, 0, 0})});
        path->dynamicOffset = 0;
        path->Init();
        platform->InitNodeGraph(1.0f);
        scene.RunSearches();
        UnitCreep& creep = prefab.AddComponent<UnitCreep>();
        creep.stats.emplace_back();
        creep.moveSpeed = 2;
    }

    // There are no waves to keep here, so each creep gets id 0 and wave 0 and nothing is counted.
    UnitCreep& Spawn() {
        GameObject* spawned = ObjectPoolManager::Spawn(&prefab, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
        UnitCreep& creep = *spawned->GetComponent<UnitCreep>();
        creep.Init(*path, 0, 0);
        return creep;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) scene.engine.Frame(kStep);
    }
    // Half a cell is the limit, so a point counts if it lies in the middle of the same one-unit
    // cell; neighbouring centres are at least 1 away.
    static bool Passes(const std::vector<glm::vec3>& route, glm::vec3 pos) {
        return std::any_of(route.begin(), route.end(), [&](glm::vec3 p) { return glm::distance(p, pos) < 0.5f; });
    }
    // The build manager's order: a tower goes up only where the block check allows it, and takes its routes.
    bool Build(glm::vec3 tile) {
        const BlockCheck check = platform->CheckForBlock(tile);
        if (check.blocked) return false;
        platform->OccupyNode(tile, &check);
        return true;
    }

    test::PathTestScene scene;
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    // A reference to an object that library owns, so library has to be declared before it and must
    // outlive its use.
    GameObject& prefab = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Creep"));
    PlatformTD* platform = nullptr;
    PathTD* path = nullptr;
};

TEST_F(UnitCreepRerouteTest, ACreepOnThePlatformTakesANewRouteFromJustAheadOfItself) {
    UnitCreep& creep = Spawn();
    ASSERT_EQ(creep.subPath.size(), 5u) << "the platform's route, entry to exit";
    // 3 from the start at -5 to the entry cell at -2, 4 across the platform to 2, and 3 on to the
    // waypoint at 5.
    EXPECT_FLOAT_EQ(creep.GetDistFromDestination(), 3 + 4 + 3);
    scene.engine.RunFor(10, kStep, [&] { return creep.GetPosition().x > -1.5f; });
    ASSERT_EQ(creep.waypointID, 1);
    ASSERT_TRUE(Passes(creep.subPath, {0, 0, 0}));

    ASSERT_TRUE(Build({0, 0, 0}));  // a tower in the middle of the route
    // Building only queues the creep's search; the new route is in place once the searches have
    // run.
    scene.RunSearches();
    EXPECT_FALSE(Passes(creep.subPath, {0, 0, 0}));
    EXPECT_EQ(creep.subWaypointID, 0);
    EXPECT_NE(creep.subPath, platform->subPathList[0].path) << "its own route, from where it is";
    EXPECT_LT(glm::distance(creep.subPath.front(), creep.GetPosition()), 1.5f);
    // A reroute changes the way across but must still end at the exit cell, from which the next
    // section leads on.
    EXPECT_EQ(creep.subPath.back(), glm::vec3(2, 0, 0));
    EXPECT_NEAR(creep.GetDistFromDestination(), creep.CalculateDistFromDestination(), kNear);

    float nearest = 10;
    // The stop condition doubles as a probe: it runs each frame, so nearest ends up as the closest
    // approach over the whole walk.
    scene.engine.RunFor(10, kStep, [&] {
        nearest = std::min(nearest, glm::distance(creep.GetPosition(), glm::vec3(0, 0, 0)));
        return creep.IsDestroyed();
    });
    EXPECT_TRUE(creep.IsDestroyed()) << "arrived";
    EXPECT_GT(nearest, 0.5f) << "around the tower, not through it";
}

// The creep took its own way along the top row; the tower goes on that way, off the platform's middle-row route.
TEST_F(UnitCreepRerouteTest, ATowerOnACreepsOwnWayReroutesThatCreep) {
    UnitCreep& creep = Spawn();
    scene.engine.RunFor(10, kStep, [&] { return creep.GetPosition().x > -2.5f; });
    // Set by hand, so that the creep's way differs from the platform's. The reroute has to look at
    // each creep's own sub-path, as the platform's route is not touched by the tower.
    creep.SetSubPath({{-2, 0, 1}, {-1, 0, 1}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}});
    const std::vector<glm::vec3> platformRoute = platform->subPathList[0].path;
    ASSERT_TRUE(Build({0, 0, 1}));
    EXPECT_EQ(platform->subPathList[0].path, platformRoute) << "the platform's route does not pass the tower";
    scene.RunSearches();
    EXPECT_FALSE(Passes(creep.subPath, {0, 0, 1}));
    EXPECT_EQ(creep.subPath.back(), glm::vec3(2, 0, 0));

    float nearest = 10;
    scene.engine.RunFor(10, kStep, [&] {
        const glm::vec3 at = creep.GetPosition();
        // The larger of the two axis distances measures against a square cell: at least 0.5 means
        // on its edge or outside. At (0.3, 0, 0.4), for example, it is 0.6, which is outside the
        // cell centred on (0, 0, 1).
        nearest = std::min(nearest, std::max(std::abs(at.x), std::abs(at.z - 1)));
        return creep.IsDestroyed();
    });
    EXPECT_TRUE(creep.IsDestroyed()) << "arrived";
    EXPECT_GE(nearest, 0.5f) << "never inside the tower's cell";
}

TEST_F(UnitCreepRerouteTest, AWalledInCreepSaysSoAndWalksOnAlongItsLastRoute) {
    LogCapture log;
    UnitCreep& creep = Spawn();
    scene.engine.RunFor(10, kStep, [&] { return creep.GetPosition().x > -1.2f; });
    // Everything around its cell (-1, 0) is taken but the way ahead, which the next tower takes.
    for (glm::vec3 cell : {glm::vec3(-2, 0, -1), glm::vec3(-2, 0, 0), glm::vec3(-2, 0, 1), glm::vec3(-1, 0, -1),
                           glm::vec3(-1, 0, 1), glm::vec3(0, 0, -1), glm::vec3(0, 0, 1)})
        PathFinder::GetNearestNode(cell, *platform->nodeGraph, 0)->walkable = false;
    // Called without the block check that Build makes first, so that the eighth and last neighbour
    // can be taken as well and the search finds nothing.
    platform->OccupyNode({0, 0, 0});
    scene.RunSearches();
    EXPECT_EQ(log.Count("has no route left across platform"), 1u);
    // About 6.2 units remain at 2 units a second, roughly 3 seconds, so 10 seconds is ample for a
    // creep that keeps walking.
    scene.engine.RunFor(10, kStep, [&] { return creep.IsDestroyed(); });
    EXPECT_TRUE(creep.IsDestroyed()) << "it did not stand still";
}

TEST_F(UnitCreepRerouteTest, NoTowerGoesUpBesideACreepOnThePlatform) {
    UnitCreep& creep = Spawn();
    // The creep is then just past the centre of cell -1 and less than 0.85 from that of cell 0. In
    // the first reroute test it had barely entered cell -1, and the same tile could still be built
    // on.
    scene.engine.RunFor(10, kStep, [&] { return creep.GetPosition().x > -0.85f; });
    EXPECT_TRUE(platform->CheckForBlock({-1, 0, 0}).blocked) << "its own cell";
    EXPECT_TRUE(platform->CheckForBlock({0, 0, 0}).blocked) << "the cell it is about to enter";
    EXPECT_FALSE(platform->CheckForBlock({1, 0, 1}).blocked) << "further on";
}

// Once waypointID is 2 the sub-path is just the end waypoint. A tower in the middle of the
// platform's route must not send the creep back to it.
TEST_F(UnitCreepRerouteTest, CreepsPastThePlatformKeepTheirWay) {
    UnitCreep& creep = Spawn();
    scene.engine.RunFor(10, kStep, [&] { return creep.waypointID == 2; });
    const std::vector<glm::vec3> before = creep.subPath;
    ASSERT_TRUE(Build({0, 0, 0}));
    scene.RunSearches();
    EXPECT_EQ(creep.subPath, before);
    EXPECT_EQ(creep.subPath, (std::vector<glm::vec3>{{5, 0, 0}}));
}

TEST_F(UnitCreepRerouteTest, ARouteThatArrivesAfterTheCreepLeftThePlatformIsDropped) {
    UnitCreep& creep = Spawn();
    scene.engine.RunFor(10, kStep, [&] { return creep.GetPosition().x > 1.2f; });
    ASSERT_EQ(creep.waypointID, 1);
    scene.finder.searching = true;   // busy with another platform: the creep's request waits in the queue
    ASSERT_TRUE(Build({-1, 0, 0}));  // behind the creep: its sub-path still changes
    ASSERT_EQ(scene.finder.searchQueueList.size(), 1u);
    scene.engine.RunFor(10, kStep, [&] { return creep.waypointID == 2; });
    // Releases the queue after the creep has moved on, so its route is found too late. Taking it
    // would replace the way to the end waypoint with points on the platform behind it.
    scene.finder.searching = false;
    scene.RunSearches();
    EXPECT_EQ(creep.subPath, (std::vector<glm::vec3>{{5, 0, 0}})) << "walking on to the exit waypoint";
}

}  // namespace
}  // namespace citadel
