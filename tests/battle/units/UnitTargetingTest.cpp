#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;  // physics step
constexpr float kNoPath = std::numeric_limits<float>::infinity();

// A unit whose remaining path and construction state the test decides.
class TestUnit : public Unit {
    CITADEL_COMPONENT(TestUnit)
public:
    float distFromDestination = kNoPath;
    bool inConstruction = false;
    float GetDistFromDestination() override { return distFromDestination; }
    bool IsInConstruction() override { return inConstruction; }
};

float YawOfDirection(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// A point `distance` away from the origin, `yaw` degrees from +z towards +x.
glm::vec3 AtYaw(float yaw, float distance) {
    return distance * glm::vec3(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
}

class UnitTargetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Battle");
        Time::SetFixedDeltaTime(kStep);
        Random::InitState(7);
    }

    // An attacker at the origin facing +z with range 10, searching the creep layer; `author` runs before it wakes.
    TestUnit& MakeAttacker(const std::function<void(TestUnit&)>& author = {}) {
        GameObject& object = GameObject::Create("Attacker");
        object.layer = Citadel::GetLayerTower();
        object.SetActive(false);
        TestUnit& unit = object.AddComponent<TestUnit>();
        unit.unitName = "Attacker";
        unit.stats.emplace_back();
        unit.stats[0].range = 10;
        unit.maskTarget = LayerMask::Of(Citadel::GetLayerCreep()).bits;
        if (author) author(unit);
        object.SetActive(true);
        return unit;
    }

    // A creep-layer unit with a collider; candidates come in the order these are made.
    TestUnit& MakeTarget(const std::string& name, glm::vec3 at, float hp = 10, float pathLeft = kNoPath) {
        GameObject& object = GameObject::Create(name);
        object.layer = Citadel::GetLayerCreep();
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        object.SetActive(false);
        TestUnit& unit = object.AddComponent<TestUnit>();
        unit.unitName = name;
        unit.stats.emplace_back();
        unit.HP = hp;
        unit.distFromDestination = pathLeft;
        object.SetActive(true);
        return unit;
    }

    Engine engine;
};

// --- Target priorities ---

struct Candidate {
    glm::vec3 at;
    float hp;
    float pathLeft;
};

struct PriorityCase {
    const char* name;
    _TargetPriority priority;
    std::vector<Candidate> candidates;  // in the order the physics engine reports them
    int expected;                       // index of the pick, -1 for none
};

const PriorityCase priorityCases[] = {
    {"nearest",
     _TargetPriority::Nearest,
     {{{5, 0, 0}, 10, kNoPath}, {{0, 0, 2}, 10, kNoPath}, {{3, 0, 0}, 10, kNoPath}},
     1},
    {"nearest, equal distances: the earlier",
     _TargetPriority::Nearest,
     {{{5, 0, 0}, 10, kNoPath}, {{0, 0, 3}, 10, kNoPath}, {{-3, 0, 0}, 10, kNoPath}},
     1},
    {"weakest",
     _TargetPriority::Weakest,
     {{{1, 0, 0}, 8, kNoPath}, {{2, 0, 0}, 3, kNoPath}, {{3, 0, 0}, 5, kNoPath}},
     1},
    {"weakest, equal hit points: the earlier",
     _TargetPriority::Weakest,
     {{{1, 0, 0}, 8, kNoPath}, {{2, 0, 0}, 3, kNoPath}, {{3, 0, 0}, 3, kNoPath}},
     1},
    {"toughest",
     _TargetPriority::Toughest,
     {{{1, 0, 0}, 3, kNoPath}, {{2, 0, 0}, 9, kNoPath}, {{3, 0, 0}, 5, kNoPath}},
     1},
    {"toughest, equal hit points: the earlier",
     _TargetPriority::Toughest,
     {{{1, 0, 0}, 3, kNoPath}, {{2, 0, 0}, 9, kNoPath}, {{3, 0, 0}, 9, kNoPath}},
     1},
    {"toughest never picks a unit without hit points",
     _TargetPriority::Toughest,
     {{{1, 0, 0}, 0, kNoPath}, {{2, 0, 0}, -4, kNoPath}},
     -1},
    {"toughest skips hit points 0 for a later positive one",
     _TargetPriority::Toughest,
     {{{1, 0, 0}, 0, kNoPath}, {{2, 0, 0}, 0.5f, kNoPath}},
     1},
    {"first: least path left", _TargetPriority::First, {{{1, 0, 0}, 10, 7}, {{2, 0, 0}, 10, 2}, {{3, 0, 0}, 10, 4}}, 1},
    {"first, equal paths: the earlier",
     _TargetPriority::First,
     {{{1, 0, 0}, 10, 7}, {{2, 0, 0}, 10, 2}, {{3, 0, 0}, 10, 2}},
     1},
    {"first: a unit that does not walk counts as arrived",
     _TargetPriority::First,
     {{{1, 0, 0}, 10, 5}, {{2, 0, 0}, 10, 0}, {{3, 0, 0}, 10, kNoPath}},
     1},
};

TEST_F(UnitTargetingTest, TargetPrioritiesAndTheirTieBreaks) {
    for (const PriorityCase& c : priorityCases) {
        SCOPED_TRACE(c.name);
        TestUnit& attacker = MakeAttacker([&](TestUnit& u) { u.targetPriority = c.priority; });
        std::vector<Unit*> made;
        for (size_t i = 0; i < c.candidates.size(); ++i) {
            const Candidate& candidate = c.candidates[i];
            made.push_back(
                &MakeTarget("candidate " + std::to_string(i), candidate.at, candidate.hp, candidate.pathLeft));
        }
        attacker.ScanForTarget();
        EXPECT_EQ(attacker.target.Get(), c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]);
        DestroyImmediate(attacker.GetGameObject());
        for (Unit* unit : made) DestroyImmediate(unit->GetGameObject());
    }
}

// Random, and First when no candidate reports a path, draw from all candidates: every one comes up.
TEST_F(UnitTargetingTest, RandomDrawsAndFirstWithoutPathsReachEveryCandidate) {
    for (_TargetPriority priority : {_TargetPriority::Random, _TargetPriority::First}) {
        SCOPED_TRACE(priority == _TargetPriority::Random ? "random" : "first without paths");
        TestUnit& attacker = MakeAttacker([&](TestUnit& u) { u.targetPriority = priority; });
        std::set<Unit*> made = {&MakeTarget("a", {1, 0, 0}), &MakeTarget("b", {0, 0, 2}), &MakeTarget("c", {-3, 0, 0})};
        std::set<Unit*> picked;
        for (int draw = 0; draw < 60; ++draw) {
            attacker.target = nullptr;
            attacker.ScanForTarget();
            ASSERT_TRUE(made.contains(attacker.target.Get()));
            picked.insert(attacker.target.Get());
        }
        EXPECT_EQ(picked, made);
        DestroyImmediate(attacker.GetGameObject());
        for (Unit* unit : made) DestroyImmediate(unit->GetGameObject());
    }
}

// --- One scan ---

TEST_F(UnitTargetingTest, ATargetOutOfRangeIsDroppedAndReplacedOneScanLater) {
    TestUnit& attacker = MakeAttacker([](TestUnit& u) { u.targetPriority = _TargetPriority::Nearest; });
    TestUnit& near = MakeTarget("near", {0, 0, 4});
    TestUnit& far = MakeTarget("far", {0, 0, 8});
    attacker.ScanForTarget();
    ASSERT_EQ(attacker.target.Get(), &near);
    near.SetPosition({0, 0, 10.01f});
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), nullptr) << "the scan that drops a target does not search";
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), &far);
    far.SetPosition({0, 0, 10});
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), &far) << "the range is inclusive";
}

TEST_F(UnitTargetingTest, ADestroyedTargetIsDroppedAndNeverPickedAgain) {
    TestUnit& attacker = MakeAttacker();
    TestUnit& creep = MakeTarget("creep", {0, 0, 4});
    attacker.ScanForTarget();
    ASSERT_EQ(attacker.target.Get(), &creep);
    creep.Destroyed();
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), nullptr);
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), nullptr);
}

TEST_F(UnitTargetingTest, TheMinimumRangeLimitsTheSearchOnly) {
    TestUnit& attacker = MakeAttacker([](TestUnit& u) { u.stats[0].minRange = 3; });
    TestUnit& creep = MakeTarget("creep", {0, 0, 5});
    attacker.ScanForTarget();
    ASSERT_EQ(attacker.target.Get(), &creep);
    creep.SetPosition({0, 0, 1});
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), &creep) << "a kept target may come closer than the minimum range";
    attacker.target = nullptr;
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), nullptr) << "a new one may not";
}

TEST_F(UnitTargetingTest, StunnedDestroyedAndConstructingUnitsDoNotScan) {
    const std::vector<std::pair<const char*, std::function<void(TestUnit&)>>> states = {
        {"stunned", [](TestUnit& u) { u.stunned = true; }},
        {"destroyed", [](TestUnit& u) { u.destroyed = true; }},
        {"in construction", [](TestUnit& u) { u.inConstruction = true; }},
    };
    MakeTarget("in range", {0, 0, 4});
    TestUnit& gone = MakeTarget("out of range", {0, 0, 40});
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        TestUnit& searching = MakeAttacker(state);
        searching.targetInLOS = true;
        searching.ScanForTarget();
        EXPECT_EQ(searching.target.Get(), nullptr);
        EXPECT_TRUE(searching.targetInLOS);
        TestUnit& keeping = MakeAttacker(state);
        keeping.target = &gone;
        keeping.ScanForTarget();
        EXPECT_EQ(keeping.target.Get(), &gone);
    }
}

TEST_F(UnitTargetingTest, EverySearchClearsTheLineOfSightAKeptTargetDoesNot) {
    TestUnit& attacker = MakeAttacker();
    attacker.targetInLOS = true;
    attacker.ScanForTarget();
    EXPECT_FALSE(attacker.targetInLOS) << "a search without result";
    TestUnit& creep = MakeTarget("creep", {0, 0, 4});
    attacker.targetInLOS = true;
    attacker.ScanForTarget();
    EXPECT_EQ(attacker.target.Get(), &creep);
    EXPECT_FALSE(attacker.targetInLOS) << "a search that found a target";
    attacker.targetInLOS = true;
    attacker.ScanForTarget();
    EXPECT_TRUE(attacker.targetInLOS) << "a kept target stays aimed";
}

// --- Directional targeting ---

struct ConeCase {
    const char* name;
    float offset;  // degrees from the cone's axis
    bool picked;   // by a search
    bool kept;     // once it is the target
};

// Field of view 60: picked within 30 degrees, kept below 36.
const ConeCase coneCases[] = {
    {"on the axis", 0, true, true},
    {"inside half the field", 29.5f, true, true},
    {"just past half the field", 30.5f, false, true},
    {"inside 0.6 of the field", 35.5f, false, true},
    {"past 0.6 of the field", 36.5f, false, false},
    {"behind", 180, false, false},
};

TEST_F(UnitTargetingTest, DirectionalTargetingPicksWithinHalfTheFieldAndKeepsUntilSixTenths) {
    for (bool creepAttacker : {false, true}) {
        for (const ConeCase& c : coneCases) {
            SCOPED_TRACE(std::string(c.name) + (creepAttacker ? ", creep" : ", tower"));
            // The tower's cone points 60 degrees off its own facing of 30; the creep's along its facing.
            TestUnit& attacker = MakeAttacker([&](TestUnit& u) {
                u.directionalTargeting = true;
                u.dirScanFOV = 60;
                u.dirScanAngle = 60;
                u.isCreep = creepAttacker;
            });
            attacker.GetTransform().SetRotation(EulerDegrees(0, 30, 0));
            const float axis = creepAttacker ? 30.0f : 90.0f;
            TestUnit& creep = MakeTarget("creep", AtYaw(axis + c.offset, 5));
            attacker.ScanForTarget();
            EXPECT_EQ(attacker.target.Get() == &creep, c.picked) << "search";
            creep.SetPosition(AtYaw(axis, 5));
            attacker.target = nullptr;
            attacker.ScanForTarget();
            ASSERT_EQ(attacker.target.Get(), &creep);
            creep.SetPosition(AtYaw(axis - c.offset, 5));
            attacker.ScanForTarget();
            EXPECT_EQ(attacker.target.Get() == &creep, c.kept) << "keep";
            DestroyImmediate(attacker.GetGameObject());
            DestroyImmediate(creep.GetGameObject());
        }
    }
}

TEST_F(UnitTargetingTest, EachScanTurnsTheConeIndicatorToTheConesAxis) {
    GameObject& indicator = GameObject::Create("Cone");
    TestUnit& attacker = MakeAttacker([&](TestUnit& u) {
        u.directionalTargeting = true;
        u.dirScanAngle = -45;
        u.scanDirT = &indicator;
    });
    attacker.GetTransform().SetRotation(EulerDegrees(0, 10, 0));
    attacker.ScanForTarget();
    EXPECT_NEAR(YawOfDirection(indicator.GetTransform().Forward()), -35, 1e-3);
    EXPECT_NEAR(YawOfDirection(attacker.dirScanRot * glm::vec3(0, 0, 1)), -35, 1e-3);
}

// --- Scan routine ---

class ScanRoutineTest : public UnitTargetingTest {
protected:
    // Runs frames until `done` holds or `limit` seconds pass; returns the game time then.
    double RunUntil(const std::function<bool()>& done, double limit = 3.0) {
        engine.RunFor(limit, kFrame, done);
        return Time::GameTime();
    }
};

TEST_F(ScanRoutineTest, ScansEveryTenthOfASecond) {
    TestUnit& attacker = MakeAttacker([](TestUnit& u) { u.targetPriority = _TargetPriority::Nearest; });
    TestUnit& near = MakeTarget("near", {0, 0, 4});
    TestUnit& far = MakeTarget("far", {0, 0, 8});
    const double start = Time::GameTime();
    attacker.StartRoutine(attacker.ScanForTargetRoutine());
    ASSERT_EQ(attacker.target.Get(), &near) << "the first scan runs at once";
    near.SetPosition({0, 0, 40});
    const double dropped = RunUntil([&] { return !attacker.target; });
    EXPECT_NEAR(dropped - start, 0.1, kFrame);
    const double replaced = RunUntil([&] { return attacker.target.Get() == &far; });
    EXPECT_NEAR(replaced - dropped, 0.1, kFrame);
}

TEST_F(ScanRoutineTest, WithTargetResetTheScanWaitsForTheAttackCycle) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset after shot" : "no reset");
        GameObject& control = GameObject::Create("GameControl");
        control.SetActive(false);
        control.AddComponent<GameControl>().resetTargetAfterShoot = reset;
        control.SetActive(true);
        TestUnit& attacker = MakeAttacker();
        TestUnit& creep = MakeTarget("creep", {0, 0, 4});
        attacker.StartRoutine(attacker.ScanForTargetRoutine());
        ASSERT_EQ(attacker.target.Get(), &creep);
        attacker.turretOnCooldown = true;
        creep.SetPosition({0, 0, 40});
        RunUntil({}, 0.5);
        EXPECT_EQ(attacker.target.Get() == nullptr, !reset);
        attacker.turretOnCooldown = false;
        RunUntil({}, 2 * kFrame);
        EXPECT_EQ(attacker.target.Get(), nullptr) << "the scan resumes in the frame the cycle ends";
        DestroyImmediate(attacker.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
        DestroyImmediate(control);
    }
}

}  // namespace
}  // namespace citadel
