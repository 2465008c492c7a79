/*
 * Checks how a unit's getters combine its authored stat levels with runtime buffs and perk terms,
 * and what waking, Init, scan turning and priority stepping do to its state. The fixture builds
 * units on inactive objects, so a test can author fields first and then let activation run the
 * wake-up logic on them. Tests that need runtime state, such as buffs or a target, write it after
 * that step. Perk managers are objects in the same scene, so a test that runs with and without one
 * has to destroy it between passes.
 */
#include "battle/units/Unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/abilities/PerkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so the engine, its scene and the units in it do
// not carry over from one test to the next.
class UnitTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }

    // A unit authored by `author` before it wakes, as a template's copy would be.
    Unit& MakeUnit(const std::function<void(Unit&)>& author = {}) {
        GameObject& object = GameObject::Create("Unit");
        // Adding a Unit to an active object wakes it at once, as
        // UnitWithoutStatsGetsADefaultLevelAndAnError relies on. Deactivating first holds that
        // back until author has run.
        object.SetActive(false);
        Unit& unit = object.AddComponent<Unit>();
        // One default level exists before author runs, so authors may write to stats[0] directly.
        // Without it, waking would find no stats, log an error and add a level itself.
        unit.stats.emplace_back();
        if (author) author(unit);
        object.SetActive(true);
        return unit;
    }

    Engine engine;
};

// Block in force: damage 10..20, cooldown 2, range 10, aoe 4, hit 0.5, crit 0.1 x2, break 0.3, pierce 0.4.
void AuthorBlock(UnitStat& stat) {
    // The default level has a damageMin of 5, so a 10 here lets CurrentActiveStatSelectsTheBlock
    // tell which level a getter read.
    stat.damageMin = 10;
    stat.damageMax = 20;
    stat.cooldown = 2;
    stat.range = 10;
    stat.minRange = 1;
    stat.aoeRadius = 4;
    stat.hit = 0.5f;
    stat.crit.chance = 0.1f;
    stat.crit.dmgMultiplier = 2;
    stat.shieldBreak = 0.3f;
    stat.shieldPierce = 0.4f;
}

// An empty buffs function means the case runs unbuffed. The getter holds a pointer to a member
// function, which std::function calls on the unit passed as its argument.
struct GetterCase {
    const char* name;
    std::function<void(Unit&)> buffs;
    std::function<float(const Unit&)> getter;
    float expected;
};

const GetterCase getterCases[] = {
    {"damage min, no buffs", {}, &Unit::GetDamageMin, 10},
    {"damage min, support and ability buffs add", [](Unit& u) { u.damageBuffMul = 0.2f, u.dmgABMul = 0.3f; },
     &Unit::GetDamageMin, 15},
    {"damage max, support and ability buffs add", [](Unit& u) { u.damageBuffMul = 0.2f, u.dmgABMul = 0.3f; },
     &Unit::GetDamageMax, 30},
    {"damage never below 0", [](Unit& u) { u.damageBuffMul = -2; }, &Unit::GetDamageMax, 0},
    {"cooldown reductions subtract", [](Unit& u) { u.cooldownBuffMul = 0.25f, u.cdABMul = 0.25f; }, &Unit::GetCooldown,
     1},
    {"cooldown never below 0.05 s", [](Unit& u) { u.cooldownBuffMul = 0.9f, u.cdABMul = 0.9f; }, &Unit::GetCooldown,
     0.05f},
    {"range, support and ability buffs add", [](Unit& u) { u.rangeBuffMul = 0.1f, u.rangeABMul = 0.4f; },
     &Unit::GetRange, 15},
    {"range never below 0", [](Unit& u) { u.rangeABMul = -3; }, &Unit::GetRange, 0},
    {"minimum range has no modifiers", [](Unit& u) { u.rangeBuffMul = 1; }, &Unit::GetRangeMin, 1},
    {"aoe radius ignores buffs", [](Unit& u) { u.rangeBuffMul = 1; }, &Unit::GetAOERadius, 4},
    {"hit is not clamped", [](Unit& u) { u.hitBuffMod = 0.8f; }, &Unit::GetHit, 1.3f},
    {"dodge is not clamped", [](Unit& u) { u.dodgeChance = 0.2f, u.dodgeBuffMod = -0.5f; }, &Unit::GetDodge, -0.3f},
    {"crit chance takes the support buff", [](Unit& u) { u.criticalBuffMod = 0.15f; }, &Unit::GetCritChance, 0.25f},
    {"crit multiplier ignores the support buff", [](Unit& u) { u.criticalBuffMod = 1; }, &Unit::GetCritMultiplier, 2},
    {"shield break", {}, &Unit::GetShieldBreak, 0.3f},
    {"shield pierce", {}, &Unit::GetShieldPierce, 0.4f},
    {"full hp", [](Unit& u) { u.defaultHP = 40; }, &Unit::GetFullHP, 40},
    {"full shield", [](Unit& u) { u.defaultShield = 7; }, &Unit::GetFullShield, 7},
    {"hp regen", [](Unit& u) { u.HPRegenRate = 3; }, &Unit::GetHPRegenRate, 3},
    {"shield regen", {}, &Unit::GetShieldRegenRate, 1},
    {"hp stagger", {}, &Unit::GetHPStaggerDuration, 10},
    {"shield stagger", {}, &Unit::GetShieldStaggerDuration, 1},
};

// Perk terms are 0 for creeps, for towers without a perk manager and for towers while no perk is recorded.
TEST_F(UnitTest, GettersFoldBuffsIntoTheBlockInForce) {
    for (bool tower : {false, true}) {
        for (bool withPerkManager : {false, true}) {
            GameObject* perks = withPerkManager ? &GameObject::Create("Perks") : nullptr;
            if (perks) perks->AddComponent<PerkManager>();
            for (const GetterCase& c : getterCases) {
                SCOPED_TRACE(std::string(c.name) + (tower ? ", tower" : ", creep") +
                             (withPerkManager ? ", perk manager" : ""));
                Unit& unit = MakeUnit([&](Unit& u) {
                    AuthorBlock(u.stats[0]);
                    u.isTower = tower;
                    u.isCreep = !tower;
                    // The manager has no perk recorded, so a tower with this id must still get the
                    // same numbers as a creep.
                    u.prefabID = 3;
                });
                // Buffs go on after the unit has woken because they are runtime state, which Init
                // resets to 0.
                if (c.buffs) c.buffs(unit);
                EXPECT_FLOAT_EQ(c.getter(unit), c.expected);
            }
            // Without this, the manager left from the creep passes would still exist during the
            // tower pass that is meant to run without one.
            if (perks) DestroyImmediate(*perks);
        }
    }
}

TEST_F(UnitTest, PerkTermsAreZeroWithoutPerks) {
    Unit& tower = MakeUnit([](Unit& u) { u.isTower = true, u.prefabID = 0; });
    const std::vector<float (Unit::*)() const> terms = {
        &Unit::GetPerkMulHP,          &Unit::GetPerkMulHPRegen,
        &Unit::GetPerkMulHPStagger,   &Unit::GetPerkMulShield,
        &Unit::GetPerkMulShieldRegen, &Unit::GetPerkMulShieldStagger,
        &Unit::GetPerkMulDamage,      &Unit::GetPerkMulCooldown,
        &Unit::GetPerkMulClipSize,    &Unit::GetPerkMulReloadDuration,
        &Unit::GetPerkMulRange,       &Unit::GetPerkMulAOERadius,
        &Unit::GetPerkModHit,         &Unit::GetPerkModDodge,
        &Unit::GetPerkModCritChance,  &Unit::GetPerkModCritMul,
        &Unit::GetPerkModShieldBreak, &Unit::GetPerkModShieldPierce,
    };
    // The comparison is exact, since an absent perk must leave a value unchanged. The index is the
    // only thing that names a failing getter, so count it from 0 in the list above.
    for (size_t i = 0; i < terms.size(); ++i) EXPECT_EQ((tower.*terms[i])(), 0.0f) << "term " << i;
}

TEST_F(UnitTest, CurrentActiveStatSelectsTheBlock) {
    Unit& unit = MakeUnit([](Unit& u) {
        u.stats.resize(2);
        AuthorBlock(u.stats[1]);
        u.stats[1].rscGain = {4, 5};
        u.stats[1].buff.damageBuff = 0.5f;
        u.stats[1].damageShieldOnly = true;
        u.currentActiveStat = 1;
    });
    EXPECT_FLOAT_EQ(unit.GetDamageMin(), 10);
    EXPECT_FLOAT_EQ(unit.GetCooldown(), 2);
    EXPECT_TRUE(unit.DamageShieldOnly());
    EXPECT_EQ(unit.GetResourceGain(), (std::vector<int32_t>{4, 5}));
    // Comparing addresses shows that GetBuff refers to the active level itself and not to a copy.
    // GetBaseStats stays on level 0 even while level 1 is active.
    EXPECT_EQ(&unit.GetBuff(), &unit.stats[1].buff);
    EXPECT_EQ(&unit.GetBaseStats(), &unit.stats[0]);
    // Changing the index is enough, with no refresh call: the next getter call reads level 0 and
    // its default damage of 5.
    unit.currentActiveStat = 0;
    EXPECT_FLOAT_EQ(unit.GetDamageMin(), 5);
    EXPECT_FALSE(unit.DamageShieldOnly());
}

TEST_F(UnitTest, CreationCachesItselfAndFallsBackToItsOwnObject) {
    Unit& unit = MakeUnit();
    EXPECT_EQ(unit.thisObj.Get(), &unit.GetGameObject());
    // An assertion that stops the test, because the next line indexes the first shoot point.
    ASSERT_EQ(unit.GetShootPointCount(), 1);
    EXPECT_EQ(unit.shootPoints[0].Get(), &unit.GetGameObject());
    EXPECT_EQ(unit.GetTargetT().Get(), &unit.GetGameObject());
    EXPECT_FLOAT_EQ(unit.HP, 10);
    EXPECT_FLOAT_EQ(unit.shield, 0);
    EXPECT_FALSE(unit.GetShootObject());

    GameObject& aim = GameObject::Create("Aim");
    Unit& aimed = MakeUnit([&](Unit& u) { u.targetPoint = &aim; });
    EXPECT_EQ(aimed.GetTargetT().Get(), &aim);
}

// Level 0 names no shoot object, so the getter falls back to localShootObject, which waking filled
// with the first one found, here from level 1. Once level 2 is active, its own object wins over
// that fallback.
TEST_F(UnitTest, CreationTakesTheFirstShootObjectAmongTheLevels) {
    GameObject& first = GameObject::Create("First");
    GameObject& second = GameObject::Create("Second");
    GameObject& authored = GameObject::Create("Authored");
    auto levels = [&](Unit& u) {
        u.stats.resize(3);
        u.stats[1].shootObject = &first;
        u.stats[2].shootObject = &second;
    };
    Unit& unit = MakeUnit(levels);
    EXPECT_EQ(unit.localShootObject.Get(), &first);
    EXPECT_EQ(unit.GetShootObject().Get(), &first) << "level 0 names none";
    unit.currentActiveStat = 2;
    EXPECT_EQ(unit.GetShootObject().Get(), &second);

    // An authored localShootObject is not overwritten by the search through the levels, so level 0
    // now resolves to it.
    Unit& kept = MakeUnit([&](Unit& u) { levels(u), u.localShootObject = &authored; });
    EXPECT_EQ(kept.GetShootObject().Get(), &authored);
}

TEST_F(UnitTest, UnitWithoutStatsGetsADefaultLevelAndAnError) {
    // The capture has to exist before the component is added, because the error is logged while
    // AddComponent wakes the unit.
    LogCapture log;
    GameObject& object = GameObject::Create("Bare");
    Unit& unit = object.AddComponent<Unit>();
    ASSERT_EQ(unit.stats.size(), 1u);
    EXPECT_FLOAT_EQ(unit.GetDamageMin(), 5);
    EXPECT_TRUE(log.Contains("Unit \"unit\" (prefabID -1) has no stats; it gets one default level"));
}

TEST_F(UnitTest, InitStartsEveryLifeFresh) {
    GameObject& other = GameObject::Create("Other");
    Unit& enemy = other.AddComponent<Unit>();
    Unit& unit = MakeUnit([](Unit& u) { u.defaultHP = 30, u.defaultShield = 12; });
    // From here on, fields are moved away from their fresh values, so a reset that Init leaves out
    // shows up below.
    unit.HP = 1;
    unit.shield = 0;
    unit.destroyed = unit.stunned = unit.turretOnCooldown = true;
    unit.currentHPStagger = unit.currentShieldStagger = 3;
    unit.target = &enemy;
    unit.activeBuffList.emplace_back();
    unit.damageBuffMul = unit.cooldownBuffMul = unit.rangeBuffMul = unit.criticalBuffMod = 0.5f;
    unit.hitBuffMod = unit.dodgeBuffMod = unit.regenHPBuff = 0.5f;
    unit.dmgABMul = unit.rangeABMul = unit.cdABMul = 0.5f;
    unit.slowEffectList.emplace_back(0.5f, 2.0f);
    unit.slowMultiplier = 0.5f;

    unit.Init();
    EXPECT_FLOAT_EQ(unit.HP, 30);
    EXPECT_FLOAT_EQ(unit.shield, 12);
    EXPECT_FALSE(unit.destroyed || unit.stunned || unit.turretOnCooldown);
    EXPECT_EQ(unit.currentHPStagger + unit.currentShieldStagger, 0);
    EXPECT_FALSE(unit.target);
    EXPECT_TRUE(unit.activeBuffList.empty());
    // Each field in the sum was set to 0.5, so one that Init missed would leave the total above 0.
    EXPECT_EQ(unit.damageBuffMul + unit.cooldownBuffMul + unit.rangeBuffMul + unit.criticalBuffMod + unit.hitBuffMod +
                  unit.dodgeBuffMod + unit.regenHPBuff,
              0);
    EXPECT_EQ(unit.dmgABMul + unit.rangeABMul + unit.cdABMul, 0);
    EXPECT_TRUE(unit.slowEffectList.empty());
    // The neutral value of a multiplier is 1, unlike the additive buff terms, which return to 0.
    EXPECT_FLOAT_EQ(unit.slowMultiplier, 1);
}

// Copies by type: no caller can change a block through what the getters hand out.
static_assert(!std::is_reference_v<decltype(std::declval<Unit>().GetStun())>);
// Checked at compile time: returning even a const reference would break the build.
static_assert(!std::is_reference_v<decltype(std::declval<Unit>().GetInstantKill())>);

TEST_F(UnitTest, EffectRecordsOfACreepAreItsBlocksAndOfATowerCopies) {
    for (bool withPerkManager : {false, true}) {
        SCOPED_TRACE(withPerkManager ? "perk manager" : "no perk manager");
        GameObject* perks = withPerkManager ? &GameObject::Create("Perks") : nullptr;
        if (perks) perks->AddComponent<PerkManager>();
        auto author = [](bool tower) {
            // The flag is captured by value because the returned lambda outlives the call that
            // holds the parameter.
            return [tower](Unit& u) {
                u.isTower = tower;
                u.stats[0].stun = Stun(0.5f, 2);
                u.stats[0].slow = Slow(0.4f, 3);
                u.stats[0].dot = Dot(4, 0.5f, 6);
                u.stats[0].instantKill = InstantKill(0.1f, 0.2f);
            };
        };
        // The two units differ only in isTower, so equal results show that the tower's path
        // changes nothing while no perk is recorded.
        Unit& creep = MakeUnit(author(false));
        Unit& tower = MakeUnit(author(true));
        for (Unit* unit : {&creep, &tower}) {
            EXPECT_FLOAT_EQ(unit->GetStun().chance, 0.5f);
            EXPECT_FLOAT_EQ(unit->GetStun().duration, 2);
            EXPECT_FLOAT_EQ(unit->GetSlow().slowMultiplier, 0.4f);
            EXPECT_FLOAT_EQ(unit->GetSlow().duration, 3);
            // The total is 4 for each 0.5 step over a duration of 6: 6 / 0.5 = 12 steps, and 12 *
            // 4 = 48.
            EXPECT_FLOAT_EQ(unit->GetDot().GetTotalDamage(), 48);
            EXPECT_FLOAT_EQ(unit->GetInstantKill().HPThreshold, 0.2f);
        }
        if (perks) DestroyImmediate(*perks);
    }
}

struct PriorityCase {
    _TargetPriority from;
    int step;
    _TargetPriority to;
};

// The cases imply the cyclic order Nearest, Weakest, Toughest, First, Random. Toughest plus 3 goes
// from index 2 to 5 and wraps to 0, Nearest. Nearest minus 1 must give 4, Random; a bare C++
// remainder would give -1 there, so negative steps need their own handling.
TEST_F(UnitTest, IterateTargetPriorityWrapsPastEitherEnd) {
    const PriorityCase cases[] = {
        {_TargetPriority::Nearest, 1, _TargetPriority::Weakest},
        {_TargetPriority::First, 1, _TargetPriority::Random},
        {_TargetPriority::Random, 1, _TargetPriority::Nearest},
        {_TargetPriority::Nearest, -1, _TargetPriority::Random},
        {_TargetPriority::Toughest, -1, _TargetPriority::Weakest},
        {_TargetPriority::Toughest, 3, _TargetPriority::Nearest},
    };
    Unit& unit = MakeUnit();
    for (const PriorityCase& c : cases) {
        unit.targetPriority = c.from;
        unit.IterateTargetPriority(c.step);
        EXPECT_EQ(unit.targetPriority, c.to) << static_cast<int>(c.from) << " + " << c.step;
    }
}

TEST_F(UnitTest, ChangeScanAngleTurnsOnlyAnIdleTurret) {
    GameObject& turret = GameObject::Create("Turret");
    GameObject& other = GameObject::Create("Other");
    Unit& enemy = other.AddComponent<Unit>();
    Unit& unit = MakeUnit([&](Unit& u) { u.turretObject = &turret; });
    // The unit's own yaw of 30 separates the two results: dirScanRot includes it, 30 + 60 = 90,
    // while the turret's local rotation is the scan angle alone, 60.
    unit.GetTransform().SetRotation(EulerDegrees(0, 30, 0));

    unit.ChangeScanAngle(60);
    EXPECT_FLOAT_EQ(unit.dirScanAngle, 60);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // this tolerance allows about half a degree. It also expects the same sign, since a negated
    // quaternion would give -1.
    EXPECT_NEAR(glm::dot(unit.dirScanRot, EulerDegrees(0, 90, 0)), 1, 1e-5);
    EXPECT_NEAR(glm::dot(turret.GetTransform().GetLocalRotation(), EulerDegrees(0, 60, 0)), 1, 1e-5);

    // With a target set, the scan direction still updates, 30 - 45 = -15, but the turret keeps its
    // earlier 60 so that scanning does not pull it off its aim.
    unit.target = &enemy;
    unit.ChangeScanAngle(-45);
    EXPECT_NEAR(glm::dot(unit.dirScanRot, EulerDegrees(0, -15, 0)), 1, 1e-5);
    EXPECT_NEAR(glm::dot(turret.GetTransform().GetLocalRotation(), EulerDegrees(0, 60, 0)), 1, 1e-5);
}

TEST_F(UnitTest, BaseVirtualsOfAUnit) {
    Unit& unit = MakeUnit();
    EXPECT_EQ(unit.GetDistFromDestination(), 0);
    EXPECT_FALSE(unit.IsInConstruction());
    // Checked before the call to Destroyed as well, so the later result can only come from that
    // call.
    EXPECT_FALSE(unit.IsDestroyed());
    unit.Destroyed(0);
    EXPECT_TRUE(unit.IsDestroyed());
}

}  // namespace
}  // namespace citadel
