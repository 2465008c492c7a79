/*
 * Checks how a unit finds, keeps, aims at and fires on a target. The base fixture builds attackers
 * and creeps and mostly calls single scans or aim steps by hand, so results can be worked out
 * exactly; the fixtures derived from it start the unit's routines and let the engine run frames.
 * The stages meet in the unit's fields: a search sets target and clears targetInLOS, an aim step
 * sets targetInLOS once the aim is close enough, and only then does an attack cycle start, with
 * turretOnCooldown marking it. Shots are observed through a recorder component on the shoot object
 * template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/ShootObject.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// Frames are shorter than physics steps, about 0.0167 s against 0.02 s, so some frames pass
// without a physics step. Expectations in frames and expectations in steps must not be mixed.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;  // physics step
// Marks a unit that has no path to report. Infinity loses any least-path comparison against a real
// distance, and when all candidates report it a First search draws at random.
constexpr float kNoPath = std::numeric_limits<float>::infinity();

// A unit whose remaining path and construction state the test decides.
class TestUnit : public Unit {
    CITADEL_COMPONENT(TestUnit)
public:
    float distFromDestination = kNoPath;
    bool inConstruction = false;
    // These overrides cut out the unit's own path and construction logic, so a test steers the
    // First priority and the construction checks by writing a field.
    float GetDistFromDestination() override { return distFromDestination; }
    bool IsInConstruction() override { return inConstruction; }
};

// Elevation of a direction above the horizontal, in degrees.
float ElevationOf(glm::vec3 direction) {
    // hypot gives the horizontal length, so the heading does not matter: (0, 4, 4) gives 45
    // degrees, and a direction pointing down comes out negative.
    return glm::degrees(std::atan2(direction.y, std::hypot(direction.x, direction.z)));
}

// x comes before z because yaw is counted from +z: (0, 0, 1) gives 0, (1, 0, 0) gives 90 and (-1,
// 0, 0) gives -90. The height is ignored.
float YawOfDirection(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// A point `distance` away from the origin, `yaw` degrees from +z towards +x.
glm::vec3 AtYaw(float yaw, float distance) {
    // The inverse of YawOfDirection on the ground plane: yaw 90 and distance 5 give (5, 0, 0) up
    // to rounding.
    return distance * glm::vec3(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
}

class UnitTargetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Battle");
        // The step length enters the turret's turn per aim call, so the expected angles below hold
        // only for this value: a rotate speed of 5 times 0.02 turns a tenth of the way.
        Time::SetFixedDeltaTime(kStep);
        // A fixed seed makes the random draws repeat from run to run.
        Random::InitState(7);
    }

    // An attacker at the origin facing +z with range 10, searching the creep layer; `author` runs before it wakes.
    TestUnit& MakeAttacker(const std::function<void(TestUnit&)>& author = {}) {
        GameObject& object = GameObject::Create("Attacker");
        // The attacker stays off the layer it searches, so it is no candidate for itself or for
        // other attackers left in the scene. This also holds for attackers flagged as creeps,
        // since isCreep is set without changing the layer.
        object.layer = Citadel::GetLayerTower();
        // The object stays inactive while the component is added and filled in, so the unit wakes
        // with its stats, mask and authored state in place. Settings needed at waking belong in
        // `author`, not after the call.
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
        // Scans find candidates through physics, so a target needs a collider as well as the right
        // layer.
        object.AddComponent<SphereCollider>().radius = 0.5f;
        object.SetActive(false);
        TestUnit& unit = object.AddComponent<TestUnit>();
        unit.unitName = name;
        unit.stats.emplace_back();
        // Hit points and path are written while the object is inactive, so the unit is complete
        // before it can take part in a scan.
        unit.HP = hp;
        unit.distFromDestination = pathLeft;
        object.SetActive(true);
        return unit;
    }

    // A turret child (and a barrel under it) on the unit, both at the unit's position.
    static void AddTurret(Unit& unit, bool withBarrel) {
        // The turret hangs under the unit and the barrel under the turret, so the barrel inherits
        // the turret's yaw and needs to add only its own pitch.
        GameObject& turret = GameObject::Create("Turret", &unit.GetTransform());
        unit.turretObject = &turret;
        if (withBarrel) unit.barrelObject = &GameObject::Create("Barrel", &turret.GetTransform());
    }

    GameObject& MakeShootObjectTemplate(_ShootObjectType type, float maxAngle, float maxRange) {
        // The template is owned by the library holder, not by the battle scene, and the returned
        // reference stays good until the fixture goes. Templates made in a loop therefore pile up
        // until the test ends.
        GameObject& prefab = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Shot"));
        auto& shootObject = prefab.AddComponent<ShootObject>();
        shootObject.type = type;
        shootObject.maxShootAngle = maxAngle;
        shootObject.maxShootRange = maxRange;
        return prefab;
    }

    static void AimSteps(Unit& unit, int steps) {
        // Each call advances the aim by one physics step although no game time passes, so the
        // number of calls alone decides how far a turret has turned.
        for (int i = 0; i < steps; ++i) unit.AimAtTarget();
    }

    // Members are destroyed in reverse order, so the engine must be declared before the library:
    // the templates are then created and released while it still exists.
    Engine engine;
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
};

// --- Target priorities ---

struct Candidate {
    glm::vec3 at;
    float hp;
    float pathLeft;
};

// One row of the priority table. The order of the candidates is part of the input, because ties go
// to the one reported earlier.
struct PriorityCase {
    const char* name;
    _TargetPriority priority;
    std::vector<Candidate> candidates;  // in the order the physics engine reports them
    int expected;                       // index of the pick, -1 for none
};

// In the rows with three candidates the winner sits in the middle, so code that merely returned
// the first or the last candidate would fail. The tie rows put an equal rival after the winner:
// for path lengths 7, 2 and 2 the pick is index 1, not 2.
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
        // All units of a row go before the next row starts, or its scan would also find the
        // candidates left over from this one.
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
        // With three equally likely candidates, the chance that a given one is missed in 60 draws
        // is (2/3)^60, about 3 in 100 billion, so a missing candidate points to the draw and not
        // to bad luck.
        for (int draw = 0; draw < 60; ++draw) {
            // Without this reset the scan would keep the target it has, and the later draws would
            // never happen.
            attacker.target = nullptr;
            attacker.ScanForTarget();
            // A null target is not in the set either, so this also catches a scan that found
            // nothing.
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
    // The collider of radius 0.5 still reaches in to 9.51, inside the range of 10. The drop
    // therefore shows that a kept target is measured to its position, not to its surface.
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
    // The next scan only lets go of the target; the one after it is the search that must pass the
    // destroyed unit over, although it was never moved out of range.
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
    // At distance 1 the creep is inside the minimum range of 3. The same position is tested twice,
    // first with the target held and then with it cleared, so that only the kind of scan differs.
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
        // The flag serves as a marker: any search clears it, even one without result, so finding
        // it still set proves that no search took place.
        searching.targetInLOS = true;
        searching.ScanForTarget();
        EXPECT_EQ(searching.target.Get(), nullptr);
        EXPECT_TRUE(searching.targetInLOS);
        TestUnit& keeping = MakeAttacker(state);
        // At distance 40 this target is far beyond the range of 10, and a scan that ran would drop
        // it. Holding on to it shows that the whole scan is skipped, not just the search.
        keeping.target = &gone;
        keeping.ScanForTarget();
        EXPECT_EQ(keeping.target.Get(), &gone);
    }
}

TEST_F(UnitTargetingTest, EverySearchClearsTheLineOfSightAKeptTargetDoesNot) {
    TestUnit& attacker = MakeAttacker();
    attacker.targetInLOS = true;
    // No creep exists yet, so this search comes back empty. The flag must fall all the same, or a
    // unit without target would still count as aimed.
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
    // Each row gives one angle and two answers, since a target already held is allowed a wider
    // cone than a new one. At 30.5 degrees a search finds nothing, while a held target stays.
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
            // A creep ignores dirScanAngle, so its axis is its own facing of 30, while the tower
            // adds the two angles: 30 + 60 = 90.
            const float axis = creepAttacker ? 30.0f : 90.0f;
            TestUnit& creep = MakeTarget("creep", AtYaw(axis + c.offset, 5));
            attacker.ScanForTarget();
            EXPECT_EQ(attacker.target.Get() == &creep, c.picked) << "search";
            // On the axis the creep is found whatever the row's offset is. The keep check needs it
            // as the current target first, and rows such as 30.5 would never get there by
            // searching at their own angle.
            creep.SetPosition(AtYaw(axis, 5));
            attacker.target = nullptr;
            attacker.ScanForTarget();
            ASSERT_EQ(attacker.target.Get(), &creep);
            // The search used the plus side of the axis and this uses the minus side, so the pair
            // also checks that the cone reaches to both sides.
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
    // The facing of 10 plus the scan angle of -45 gives -35 in world yaw. No creep is present, so
    // the indicator turns even when the scan finds nothing.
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
    // The time is taken before the routine starts because the first scan already runs inside
    // StartRoutine; the next one is due a tenth of a second later.
    const double start = Time::GameTime();
    attacker.StartRoutine(attacker.ScanForTargetRoutine());
    ASSERT_EQ(attacker.target.Get(), &near) << "the first scan runs at once";
    // The replacement takes two intervals: the scan at about 0.1 s only drops the target that
    // left, and the one at about 0.2 s searches and finds the other.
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
        // GameControl is filled in while inactive, so the setting is in place when the component
        // wakes. It must exist before the scan routine starts.
        control.SetActive(false);
        control.AddComponent<GameControl>().resetTargetAfterShoot = reset;
        control.SetActive(true);
        TestUnit& attacker = MakeAttacker();
        TestUnit& creep = MakeTarget("creep", {0, 0, 4});
        attacker.StartRoutine(attacker.ScanForTargetRoutine());
        ASSERT_EQ(attacker.target.Get(), &creep);
        attacker.turretOnCooldown = true;
        creep.SetPosition({0, 0, 40});
        // Half a second spans about five scan intervals. A scan that runs drops the creep at
        // distance 40, while one that waits for the cycle leaves it as the target.
        RunUntil({}, 0.5);
        EXPECT_EQ(attacker.target.Get() == nullptr, !reset);
        attacker.turretOnCooldown = false;
        // Two frames are about 0.033 s, well short of a scan interval, so in the reset case a scan
        // that merely waited for its next regular turn could come too late.
        RunUntil({}, 2 * kFrame);
        EXPECT_EQ(attacker.target.Get(), nullptr) << "the scan resumes in the frame the cycle ends";
        DestroyImmediate(attacker.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
        DestroyImmediate(control);
    }
}

// --- Aim ---

TEST_F(UnitTargetingTest, WithoutATurretATargetCountsAsAimedAtOnce) {
    TestUnit& attacker = MakeAttacker();
    attacker.AimAtTarget();
    EXPECT_FALSE(attacker.targetInLOS) << "no target, nothing aimed at";
    // The creep stands about 37 degrees off the attacker's facing, yet one call is enough: without
    // a turret there is nothing to turn, so having a target settles it.
    attacker.target = &MakeTarget("creep", {3, 0, 4});
    attacker.AimAtTarget();
    EXPECT_TRUE(attacker.targetInLOS);
}

TEST_F(UnitTargetingTest, ATurretTurnsInYawOnlyAndIsAimedWithinTheTolerance) {
    TestUnit& attacker = MakeAttacker([](TestUnit& u) {
        u.rotateTurretAimInXAxis = false;
        u.turretRotateSpeed = 5;  // a tenth of the way per step
        u.aimTolerance = 5;
    });
    AddTurret(attacker, true);
    // Seen from the origin the creep is at yaw 45 and also 3 units up, which gives the ignored
    // height something to show if pitch leaked in.
    attacker.target = &MakeTarget("creep", {4, 3, 4});
    Transform& turret = attacker.turretObject.Get()->GetTransform();
    attacker.AimAtTarget();
    EXPECT_NEAR(YawOfDirection(turret.Forward()), 4.5, 1e-2) << "a tenth of the way";
    EXPECT_FALSE(attacker.targetInLOS);
    AimSteps(attacker, 25);
    // Each step covers a tenth of what is left, so after 1 + 25 steps 0.9^26, about 0.065, of the
    // 45 degrees remains. That is roughly 2.9 degrees, inside the tolerance of 5, though the
    // turret never quite arrives.
    EXPECT_NEAR(YawOfDirection(turret.Forward()), 45 * (1 - std::pow(0.9, 26)), 1e-2);
    EXPECT_NEAR(ElevationOf(turret.Forward()), 0, 1e-3) << "the target's height is ignored";
    EXPECT_TRUE(attacker.targetInLOS) << "within 5 degrees";
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means that
    // the barrel has no rotation of its own relative to the turret.
    const glm::quat barrel = attacker.barrelObject.Get()->GetTransform().GetLocalRotation();
    EXPECT_NEAR(std::abs(glm::dot(barrel, glm::quat(1, 0, 0, 0))), 1, 1e-6) << "the barrel follows the turret";
}

struct PitchCase {
    const char* name;
    bool barrel;
    _ShootObjectType type;
    glm::vec3 target;
    float elevation;  // of the aiming part once settled, degrees
};

// Shoot object: at most 20 degrees above the line of sight, in full from 8 units on.
const PitchCase pitchCases[] = {
    {"barrel, target at half the range: half the angle", true, _ShootObjectType::Projectile, {0, 0, 4}, 10},
    {"barrel, target beyond the range: the whole angle", true, _ShootObjectType::Missile, {0, 0, 9}, 20},
    {"barrel, target above: line of sight plus aid",
     true,
     _ShootObjectType::Projectile,
     {0, 4, 4},
     45 + 20 * std::min(1.0f, std::sqrt(32.0f) / 8)},
    {"barrel, a beam gets no aid", true, _ShootObjectType::Beam, {0, 4, 4}, 45},
    {"turret alone, target at half the range", false, _ShootObjectType::Projectile, {0, 0, 4}, 10},
    {"turret alone, target above",
     false,
     _ShootObjectType::Projectile,
     {0, 4, 4},
     45 + 20 * std::min(1.0f, std::sqrt(32.0f) / 8)},
    {"turret alone, an effect gets no aid", false, _ShootObjectType::Effect, {0, 0, 4}, 0},
};

TEST_F(UnitTargetingTest, PitchAimsAboveTheTargetByTheShootObjectsAid) {
    for (const PitchCase& c : pitchCases) {
        SCOPED_TRACE(c.name);
        GameObject& shot = MakeShootObjectTemplate(c.type, 20, 8);
        TestUnit& attacker = MakeAttacker([&](TestUnit& u) { u.stats[0].shootObject = &shot; });
        AddTurret(attacker, c.barrel);
        TestUnit& creep = MakeTarget("creep", c.target);
        attacker.target = &creep;
        // The turret closes in by a fraction per step, so enough steps are needed for the rest to
        // fall below the 0.01 degree allowed in the checks.
        AimSteps(attacker, 40);
        const GameObject* aiming = c.barrel ? attacker.barrelObject.Get() : attacker.turretObject.Get();
        EXPECT_NEAR(ElevationOf(aiming->GetTransform().Forward()), c.elevation, 1e-2);
        EXPECT_NEAR(YawOfDirection(aiming->GetTransform().Forward()), 0, 1e-2);
        EXPECT_TRUE(attacker.targetInLOS);
        // With a barrel present the pitch belongs to it alone and the turret must stay level;
        // otherwise the barrel, as its child, would be raised twice.
        if (c.barrel) {
            EXPECT_NEAR(ElevationOf(attacker.turretObject.Get()->GetTransform().Forward()), 0, 1e-3);
        }
        DestroyImmediate(attacker.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
    }
}

TEST_F(UnitTargetingTest, TheTurretFacesLeftWhileItsYawIsNegative) {
    // Straight ahead is not left.
    const std::vector<std::pair<float, bool>> cases = {{-90, true}, {-10, true},  {0, false},  {10, false},
                                                       {90, false}, {170, false}, {-170, true}};
    for (const auto& [yaw, left] : cases) {
        SCOPED_TRACE(yaw);
        TestUnit& attacker = MakeAttacker();
        AddTurret(attacker, true);
        TestUnit& creep = MakeTarget("creep", AtYaw(yaw, 5));
        attacker.target = &creep;
        // Starting from the opposite value forces the aim to write the flag in each row. A flag
        // that was right by default would prove nothing.
        attacker.Tleft = !left;
        AimSteps(attacker, 40);
        EXPECT_EQ(attacker.Tleft, left);
        DestroyImmediate(attacker.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
    }
}

TEST_F(UnitTargetingTest, StunnedOrConstructingUnitsDoNotAim) {
    for (bool stunned : {true, false}) {
        SCOPED_TRACE(stunned ? "stunned" : "in construction");
        TestUnit& attacker = MakeAttacker([&](TestUnit& u) {
            // Exactly one of the two states is on in each pass, so each must stop the aim by
            // itself.
            u.stunned = stunned;
            u.inConstruction = !stunned;
        });
        AddTurret(attacker, false);
        // The creep is at yaw 90, so even one working aim step would turn the turret visibly away
        // from 0.
        TestUnit& creep = MakeTarget("creep", {5, 0, 0});
        attacker.target = &creep;
        AimSteps(attacker, 10);
        EXPECT_NEAR(YawOfDirection(attacker.turretObject.Get()->GetTransform().Forward()), 0, 1e-4);
        EXPECT_FALSE(attacker.targetInLOS);
        DestroyImmediate(attacker.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
    }
}

TEST_F(UnitTargetingTest, AnIdleCreepsTurretDriftsBackToRest) {
    const std::vector<std::tuple<const char*, bool, bool, float>> cases = {
        // name, creep, stunned, yaw after one step from 90 (fraction 25 x 0.02 x 0.25 = 1/8)
        {"creep", true, false, 90 * 7 / 8.0f},
        {"stunned creep", true, true, 90},
        {"tower", false, false, 90},
    };
    for (const auto& [name, creep, stunned, yaw] : cases) {
        SCOPED_TRACE(name);
        TestUnit& unit = MakeAttacker([&](TestUnit& u) {
            u.isCreep = creep;
            u.stunned = stunned;
        });
        AddTurret(unit, false);
        Transform& turret = unit.turretObject.Get()->GetTransform();
        // The unit itself is not rotated, so local and world yaw agree here. The rest position is
        // yaw 0, and one step of an eighth leaves 78.75 degrees.
        turret.SetLocalRotation(EulerDegrees(0, 90, 0));
        unit.AimAtTarget();
        EXPECT_NEAR(YawOfDirection(turret.Forward()), yaw, 1e-2);
        DestroyImmediate(unit.GetGameObject());
    }
}

// --- Pitch aids ---

TEST_F(UnitTargetingTest, PitchAidsComeFromTheShootObjectInForce) {
    GameObject& projectile = MakeShootObjectTemplate(_ShootObjectType::Projectile, 25, 6);
    GameObject& missile = MakeShootObjectTemplate(_ShootObjectType::Missile, 40, 12);
    // Same angle and range as the projectile, so only the type can explain why the beam yields the
    // neutral pair of range 1 and angle 0.
    GameObject& beam = MakeShootObjectTemplate(_ShootObjectType::Beam, 25, 6);
    GameObject& bare = library->GetTransform().AdoptChild(std::make_unique<GameObject>("No shoot object"));
    // The projectile's 6 and 25 and the missile's 12 and 40 differ in both values, so the result
    // tells which of the two sources was used.
    struct AidCase {
        const char* name;
        GameObject* levelShot;  // of the level in force
        GameObject* localShot;  // the unit's fallback
        float range;
        float angle;
    };
    const AidCase cases[] = {
        {"no shoot object", nullptr, nullptr, 1, 0},
        {"projectile", &projectile, nullptr, 6, 25},
        {"missile", &missile, nullptr, 12, 40},
        {"beam", &beam, nullptr, 1, 0},
        {"the level's shoot object before the fallback", &missile, &projectile, 12, 40},
        {"the fallback for a level that names none", nullptr, &missile, 12, 40},
        {"a template that is no shoot object", &bare, nullptr, 1, 0},
    };
    for (const AidCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestUnit& unit = MakeAttacker([&](TestUnit& u) {
            u.stats.emplace_back();
            u.stats[1].shootObject = c.levelShot;
            u.localShootObject = c.localShot;
            // Level 1 is in force and level 0 names no shoot object, so reading the wrong level
            // would show up in the rows that set levelShot alone.
            u.currentActiveStat = 1;
        });
        EXPECT_FLOAT_EQ(unit.GetSOMaxRange(), c.range);
        EXPECT_FLOAT_EQ(unit.GetSOMaxAngle(), c.angle);
        DestroyImmediate(unit.GetGameObject());
    }
}

// --- Attack cycle ---

struct Shot {
    double time;
    glm::vec3 at;
};

// Notes when and where the pool puts a shoot object into play; copies parked while the pool fills are no shots.
class ShotRecorder : public Component {
    CITADEL_COMPONENT(ShotRecorder)
public:
    // One list shared by the recorders of all copies, since the tests care about the order of
    // shots and not about which pooled copy made them. Being static it outlives a test and has to
    // be cleared.
    static inline std::vector<Shot> shots;
    void OnEnable() override {
        // Copies parked in the pool have the pool manager as parent. Without this check, filling
        // the pool would be counted as firing.
        if (GetTransform().GetParent() == &ObjectPoolManager::GetOPMTransform()) return;
        shots.push_back({Time::GameTime(), GetTransform().GetPosition()});
    }
};

class AttackCycleTest : public UnitTargetingTest {
protected:
    void SetUp() override {
        // The base setup has to run first, because it makes the scene and fixes the step and the
        // seed.
        UnitTargetingTest::SetUp();
        ShotRecorder::shots.clear();
        // A maximum angle of 0 leaves out the pitch aid. The recorder is added to the template, so
        // the copies the pool makes from it carry one as well.
        shot = &MakeShootObjectTemplate(_ShootObjectType::Projectile, 0, 1);
        shot->AddComponent<ShotRecorder>();
    }

    GameObject& AddGameControl(bool resetTargetAfterShoot) {
        GameObject& control = GameObject::Create("GameControl");
        control.SetActive(false);
        control.AddComponent<GameControl>().resetTargetAfterShoot = resetTargetAfterShoot;
        control.SetActive(true);
        return control;
    }

    // Cooldown 1 s, two shoot points 0.2 s apart, left and right of the unit; no turret, so aimed at once.
    TestUnit& MakeShooter(const std::function<void(TestUnit&)>& author = {}) {
        return MakeAttacker([&](TestUnit& u) {
            u.stats[0].cooldown = 1;
            u.stats[0].hit = 1;
            u.stats[0].shootObject = shot;
            u.delayBetweenShootPoint = 0.2f;
            // Two child objects at x -0.5 and 0.5 make the shoot points tell themselves apart by
            // position, so the order of fire can be read from the recorded shots.
            for (float x : {-0.5f, 0.5f}) {
                GameObject& point = GameObject::Create("ShootPoint", &u.GetTransform());
                point.GetTransform().SetLocalPosition({x, 0, 0});
                u.shootPoints.emplace_back(&point);
            }
            // The caller's settings come last and so win over the defaults above, as when a test
            // sets the delay between the shoot points to 0.
            if (author) author(u);
        });
    }

    static void StartAttacking(Unit& unit) {
        // The scan starts first and runs once at once, so a creep in range is already the target
        // when the attack routine begins. Aiming is not started here; targetInLOS changes while
        // the engine runs frames.
        unit.StartRoutine(unit.ScanForTargetRoutine());
        unit.StartRoutine(unit.TurretRoutine());
    }

    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    static std::vector<double> ShotTimes() {
        std::vector<double> times;
        for (const Shot& fired : ShotRecorder::shots) times.push_back(fired.time);
        return times;
    }

    GameObject* shot = nullptr;
};

// Each wait ends at the first frame past its deadline.
constexpr double kLate = 1.5 * kFrame;

TEST_F(AttackCycleTest, TwoShootPointsAFifthOfASecondApartAndOneCyclePerCooldown) {
    AddGameControl(false);
    TestUnit& shooter = MakeShooter();
    MakeTarget("creep", {0, 0, 5});
    StartAttacking(shooter);
    Run(2.5);
    const std::vector<double> times = ShotTimes();
    // Cycles start at about 0, 1 and 2 s, and 2.5 s also covers the second shot of the last one at
    // about 2.2 s. An assertion is needed, since the loop below indexes six entries.
    ASSERT_EQ(times.size(), 6u);
    for (size_t cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_NEAR(times[2 * cycle + 1] - times[2 * cycle], 0.2, kLate) << "second shoot point";
        if (cycle > 0) {
            // Both cycle starts may be late by a wait, hence twice the allowance, about 0.05 s.
            EXPECT_NEAR(times[2 * cycle] - times[2 * cycle - 2], 1.0, 2 * kLate) << "cooldown";
        }
        EXPECT_NEAR(ShotRecorder::shots[2 * cycle].at.x, -0.5f, 1e-5) << "shoot points fire in list order";
        EXPECT_NEAR(ShotRecorder::shots[2 * cycle + 1].at.x, 0.5f, 1e-5);
    }
    EXPECT_LT(times[0], 3 * kFrame) << "fired in the first frames: scan, aim, fire";
}

// The frames a unit spends between cycles (the fresh search, the aim at its result) count towards the next
// cooldown: a unit that keeps attacking fires once per cooldown, with or without the search after each shot.
TEST_F(AttackCycleTest, OneShotPerCooldownOverAMinute) {
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "target reset after each shot" : "target kept");
        ShotRecorder::shots.clear();
        GameObject& control = AddGameControl(reset);
        // No shoot points are authored, so the unit fires from itself, one shot per cycle, and the
        // number of shots equals the number of cycles.
        TestUnit& shooter = MakeAttacker([&](TestUnit& u) {
            u.stats[0].cooldown = 0.1f;
            u.stats[0].hit = 1;
            u.stats[0].shootObject = shot;
        });
        // The very high hit points keep the creep in play for the whole minute of fire.
        TestUnit& creep = MakeTarget("creep", {0, 0, 5}, 1e9f);
        StartAttacking(shooter);
        Run(60.0);
        // 60 s at 0.1 s per cycle make 600 shots. A cooldown is six frames long, so losing a
        // single frame in each cycle would leave only about 514, far outside the tolerance of 1.
        EXPECT_NEAR(static_cast<double>(ShotRecorder::shots.size()), 600.0, 1.0);
        const std::vector<double> times = ShotTimes();
        for (size_t i = 1; i < times.size(); ++i) ASSERT_GT(times[i] - times[i - 1], 0.1 - kLate) << i;
        DestroyImmediate(shooter.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
        DestroyImmediate(control);
    }
}

// What an idle unit waited is no credit: the first two shots after a pause lie a full cooldown apart.
TEST_F(AttackCycleTest, AnIdlePauseCarriesNothingIntoTheNextCooldown) {
    AddGameControl(true);
    // With no delay both shoot points fire together, so entries 0 and 1 belong to the first cycle
    // and entry 2 opens the second.
    TestUnit& shooter = MakeShooter([](TestUnit& u) { u.delayBetweenShootPoint = 0; });
    TestUnit& creep = MakeTarget("creep", {0, 0, 40});
    StartAttacking(shooter);
    Run(3.0);
    ASSERT_TRUE(ShotRecorder::shots.empty());
    // Until now the creep was out of range at 40, so the unit idled for three seconds. If that
    // wait were credited, the second cycle would follow the first too early.
    creep.SetPosition({0, 0, 5});
    Run(2.5);
    const std::vector<double> times = ShotTimes();
    ASSERT_GE(times.size(), 4u);
    EXPECT_NEAR(times[2] - times[0], 1.0, 2 * kLate);
}

TEST_F(AttackCycleTest, NoShotBeforeTheTurretIsAimed) {
    TestUnit& shooter = MakeShooter([](TestUnit& u) {
        // At this speed a step covers only 4 percent of the remaining angle, and the creep is at
        // yaw 90, so there are many frames in which an early shot could be caught.
        u.turretRotateSpeed = 2;
        u.rotateTurretAimInXAxis = false;
    });
    AddTurret(shooter, false);
    MakeTarget("creep", {5, 0, 0});
    StartAttacking(shooter);
    int aimingFrames = 0;
    // The limit of 600 frames, ten seconds, ends the loop if the turret never gets aimed; the
    // check for a shot after the loop then has to decide.
    for (; !shooter.targetInLOS && aimingFrames < 600; ++aimingFrames) {
        EXPECT_TRUE(ShotRecorder::shots.empty()) << "frame " << aimingFrames;
        Run(kFrame);
    }
    // Guards the loop above: had the turret been aimed at once, the check for early shots would
    // hardly have run.
    EXPECT_GT(aimingFrames, 10) << "the turret needed time to turn";
    Run(0.1);
    EXPECT_FALSE(ShotRecorder::shots.empty());
}

// The default: the scan sits out the cycle, which keeps its target and its shots; the cycle ends with a search.
TEST_F(AttackCycleTest, ResetTargetAfterShotDropsTheTargetAtTheCyclesEnd) {
    AddGameControl(true);
    TestUnit& shooter = MakeShooter();
    TestUnit& creep = MakeTarget("creep", {0, 0, 5});
    StartAttacking(shooter);
    // Stops at the first shot, so the creep can leave between the two shots of one cycle.
    engine.RunFor(1.0, kFrame, [] { return !ShotRecorder::shots.empty(); });
    ASSERT_EQ(ShotRecorder::shots.size(), 1u);
    creep.SetPosition({0, 0, 40});
    // The second shoot point is due 0.2 s after the first. Half a second also spans several scan
    // intervals, any of which would have dropped the creep at 40.
    Run(0.5);
    EXPECT_EQ(ShotRecorder::shots.size(), 2u) << "the cycle fires at a target that left";
    EXPECT_EQ(shooter.target.Get(), &creep) << "no scan during the cycle";
    // Now about 1.5 s have passed since the first shot. The cycle ended after about 1 s, its
    // closing search found nothing in range, and no further cycle could start.
    Run(1.0);
    EXPECT_EQ(shooter.target.Get(), nullptr);
    EXPECT_FALSE(shooter.turretOnCooldown);
    EXPECT_EQ(ShotRecorder::shots.size(), 2u);
    creep.SetPosition({0, 0, 5});
    const double back = Time::GameTime();
    engine.RunFor(1.0, kFrame, [] { return ShotRecorder::shots.size() > 2; });
    // The bound is one scan interval plus three frames, about 0.15 s. A unit still serving out a
    // cooldown would be slower.
    EXPECT_LT(Time::GameTime() - back, 0.1 + 3 * kFrame) << "found by the next scan, fired after the next aim";
}

// Stunned while aimed, with the target kept: the cycle under way ends, no new one starts.
TEST_F(AttackCycleTest, AStunnedUnitDoesNotFire) {
    AddGameControl(false);
    TestUnit& shooter = MakeShooter();
    TestUnit& creep = MakeTarget("creep", {0, 0, 5});
    StartAttacking(shooter);
    engine.RunFor(1.0, kFrame, [] { return !ShotRecorder::shots.empty(); });
    // The stun falls between the two shots of a cycle. The second is still fired, which makes two,
    // and the following two seconds would have room for further cycles if stun did not stop them.
    shooter.stunned = true;
    Run(2.0);
    EXPECT_EQ(ShotRecorder::shots.size(), 2u);
    EXPECT_EQ(shooter.target.Get(), &creep);
    EXPECT_TRUE(shooter.targetInLOS);
    shooter.stunned = false;
    // Half a second holds both shots of one new cycle but not the start of another, so the count
    // goes from 2 to exactly 4.
    Run(0.5);
    EXPECT_EQ(ShotRecorder::shots.size(), 4u);
}

TEST_F(AttackCycleTest, ADestroyedTargetGetsTheCyclesShotsThenIsDropped) {
    AddGameControl(false);
    TestUnit& shooter = MakeShooter();
    TestUnit& creep = MakeTarget("creep", {0, 0, 5});
    StartAttacking(shooter);
    engine.RunFor(1.0, kFrame, [] { return !ShotRecorder::shots.empty(); });
    // Destroyed between the two shots. With the reset switched off the scan keeps running and lets
    // go of the target, yet the shot still owed by this cycle is fired.
    creep.Destroyed();
    Run(2.5);
    EXPECT_EQ(ShotRecorder::shots.size(), 2u);
    EXPECT_EQ(shooter.target.Get(), nullptr);
}

TEST_F(AttackCycleTest, WithoutUsableShootPointsTheUnitFiresFromItself) {
    LogCapture log;
    TestUnit& shooter = MakeAttacker([&](TestUnit& u) {
        u.stats[0].shootObject = shot;
        u.stats[0].hit = 1;
        u.shootPoints.emplace_back();  // authored, but the object is missing
    });
    // Moving the unit away from the origin makes the place of the shot meaningful: a shot left at
    // the origin would miss the expected point by 2.
    shooter.SetPosition({2, 0, 0});
    MakeTarget("creep", {2, 0, 5});
    StartAttacking(shooter);
    EXPECT_EQ(log.Count("ShootPoint not assigned for unit - Attacker, auto assigned"), 1u);
    // The empty entry is replaced and not added to, so the list stays at one and the cycle fires
    // once.
    ASSERT_EQ(shooter.shootPoints.size(), 1u);
    EXPECT_EQ(shooter.shootPoints[0].Get(), &shooter.GetGameObject());
    Run(0.1);
    ASSERT_EQ(ShotRecorder::shots.size(), 1u);
    EXPECT_NEAR(glm::distance(ShotRecorder::shots[0].at, glm::vec3(2, 0, 0)), 0, 1e-5);
}

TEST_F(AttackCycleTest, EveryLevelsShootObjectIsPooledBeforeTheFirstShot) {
    GameObject& upgraded = MakeShootObjectTemplate(_ShootObjectType::Missile, 0, 1);
    TestUnit& shooter = MakeShooter([&](TestUnit& u) {
        // Level 1 is left without a shoot object between two levels that name one, so pooling has
        // to step over the gap and go on to level 2.
        u.stats.emplace_back();
        u.stats.emplace_back();
        u.stats[2].shootObject = &upgraded;
    });
    // Only the attack routine is started, and no frame is run: pooling must be finished within the
    // first stretch of the routine, before there is even a target.
    shooter.StartRoutine(shooter.TurretRoutine());
    for (GameObject* prefab : {shot, &upgraded}) {
        const int id = ObjectPoolManager::GetPoolID(prefab);
        // The id is used as an index right below, and a negative one would turn into a huge value
        // in the cast, so the test has to stop here.
        ASSERT_GE(id, 0);
        EXPECT_EQ(ObjectPoolManager::instance->poolList[static_cast<size_t>(id)].TotalCount(), 3);
    }
}

TEST_F(AttackCycleTest, AUnitWithoutShootObjectSaysSoAndFiresNothing) {
    LogCapture log;
    // A level without shoot object must not stop the routine from starting: the message comes once
    // at the start, and the creep in range then draws no shots.
    TestUnit& shooter = MakeAttacker([](TestUnit& u) { u.stats[0].hit = 1; });
    MakeTarget("creep", {0, 0, 5});
    StartAttacking(shooter);
    EXPECT_EQ(log.Count("Unit \"Attacker\" has no shoot object: its attacks fire nothing"), 1u);
    Run(1.5);
    EXPECT_TRUE(ShotRecorder::shots.empty());
}

}  // namespace
}  // namespace citadel
