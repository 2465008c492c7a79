/*
 * Checks how an AttackInstance resolves one hit from a Unit or an AttackWeapon on a target Unit.
 * Process fills the record in order: hit or miss, instant kill, damage with critical and armor
 * factor, the split between shield and hit points, then shield break and effects. The fixture
 * builds units whose attack is certain and plain, so each test switches on just what it examines.
 * Chances of 0 and 1 make most outcomes fixed, while one test replays the random draws to pin down
 * their order.
 */
#include "battle/units/AttackInstance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/units/DamageTable.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

// Any attack that draws gets the same sequence on each run, so a failure can be repeated.
constexpr uint64_t kSeed = 20261223;

// A first-person weapon reduced to the stats an attack asks for.
class StandInWeapon : public AttackWeapon {
    CITADEL_COMPONENT(StandInWeapon)
public:
    // With these values an attack deals a flat 10: minimum equals maximum, every chance is 0, and
    // the critical multiplier of 2 has no effect until critChance is raised.
    InstantKill instantKill{0, 0};
    float damageMin = 10;
    float damageMax = 10;
    int shootPoints = 1;
    float critChance = 0;
    float critMultiplier = 2;
    float shieldPierce = 0;
    bool shieldOnly = false;
    float shieldBreak = 0;
    Stun stun;
    Slow slow{0, 0};
    Dot dot;

    // The overrides read the fields at the time of the call, so a test can change a stat after
    // AddComponent and before Process.
    InstantKill GetInstantKill() const override { return instantKill; }
    float GetDamageMin() const override { return damageMin; }
    float GetDamageMax() const override { return damageMax; }
    int GetShootPointCount() const override { return shootPoints; }
    float GetCritChance() const override { return critChance; }
    float GetCritMultiplier() const override { return critMultiplier; }
    float GetShieldPierce() const override { return shieldPierce; }
    bool DamageShieldOnly() const override { return shieldOnly; }
    float GetShieldBreak() const override { return shieldBreak; }
    Stun GetStun() const override { return stun; }
    Slow GetSlow() const override { return slow; }
    Dot GetDot() const override { return dot; }
};

// Attacker: hits always, 10 damage, nothing else. Target: 100 hit points, no shield, no dodge.
class AttackInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that a scene exists before any test creates its objects.
        engine.Scenes().CreateScene("Test");
        Random::InitState(kSeed);
    }

    // The scene's damage table with the given numbers of damage and armor types, every factor 1.
    static DamageTable& SmallTable(size_t damageTypes, size_t armorTypes) {
        DamageTable& table = GameObject::Create("DamageTable").AddComponent<DamageTable>();
        table.damageTypeList.assign(damageTypes, DamageType());
        table.armorTypeList.assign(armorTypes, ArmorType());
        return table;
    }

    Unit& MakeUnit(const char* name, const std::function<void(Unit&, UnitStat&)>& author = {}) {
        GameObject& object = GameObject::Create(name);
        // The object stays inactive while the unit is authored. Activation and Init come
        // afterwards and therefore see the finished stats; values written later only reach fields
        // that are read at the time of the attack.
        object.SetActive(false);
        Unit& unit = object.AddComponent<Unit>();
        unit.unitName = name;
        // The reference points into unit.stats, so an author callback may change this entry but
        // should not add further ones.
        UnitStat& stat = unit.stats.emplace_back();
        stat.damageMin = stat.damageMax = 10;
        stat.hit = 1;
        stat.crit.chance = 0;
        stat.crit.dmgMultiplier = 2;
        // Runs after the defaults so that a test can override any of them. The check is needed
        // because calling an empty std::function throws.
        if (author) author(unit, stat);
        object.SetActive(true);
        unit.Init();
        return unit;
    }
    Unit& MakeTarget(const std::function<void(Unit&)>& author = {}) {
        return MakeUnit("Target", [&](Unit& unit, UnitStat&) {
            // Set before the test's own callback, which may replace it. The outer lambda can
            // capture by reference because MakeUnit calls it before returning.
            unit.defaultHP = 100;
            if (author) author(unit);
        });
    }
    AttackInstance Resolve(Unit& source, Unit& target) {
        // A new instance for each call, since Process works only once per instance.
        AttackInstance attack(&source, &target);
        attack.Process();
        return attack;
    }

    Engine engine;
    // Declared after the engine, so it captures what is logged from then on and is destroyed
    // before the engine.
    LogCapture log;
};

TEST_F(AttackInstanceTest, ConstructorsSetOnlyTheUnits) {
    Unit& source = MakeUnit("Source");
    Unit& target = MakeTarget();
    const AttackInstance empty;
    EXPECT_FALSE(empty.srcUnit);
    EXPECT_FALSE(empty.tgtUnit);
    EXPECT_FALSE(empty.processed);
    const AttackInstance attack(&source, &target);
    EXPECT_EQ(attack.srcUnit, &source);
    EXPECT_EQ(attack.tgtUnit, &target);
    EXPECT_FALSE(attack.srcWeapon);
    EXPECT_EQ(attack.damage, 0);
}

TEST_F(AttackInstanceTest, CloneCopiesEverythingButTheImpactPoint) {
    Unit& source = MakeUnit("Source");
    Unit& target = MakeTarget();
    AttackInstance attack(&source, &target);
    // Sets the flags and gives the amounts different values, 12 = 7 + 5, so a field that is left
    // out or swapped with another shows up in the clone.
    attack.processed = attack.critical = attack.stunned = attack.slowed = attack.dotted = attack.breakShield = true;
    attack.damage = 12;
    attack.damageHP = 7;
    attack.damageShield = 5;
    attack.stun = Stun(1, 2);
    attack.slow = Slow(0.5f, 3);
    attack.dot = Dot(3, 1, 4);
    attack.impactPoint = {1, 2, 3};

    const AttackInstance clone = attack.Clone();
    EXPECT_EQ(clone.srcUnit, &source);
    EXPECT_EQ(clone.tgtUnit, &target);
    EXPECT_TRUE(clone.processed && clone.critical && clone.stunned && clone.slowed && clone.dotted);
    EXPECT_TRUE(clone.breakShield);
    EXPECT_EQ(clone.damage, 12);
    EXPECT_EQ(clone.damageHP, 7);
    EXPECT_EQ(clone.damageShield, 5);
    EXPECT_EQ(clone.stun.duration, 2);
    EXPECT_EQ(clone.slow.slowMultiplier, 0.5f);
    EXPECT_EQ(clone.dot.value, 4);
    // The impact point returns to the origin, so whoever uses a clone has to set it again.
    EXPECT_EQ(clone.impactPoint, glm::vec3(0.0f));
}

TEST_F(AttackInstanceTest, ResolvesOnlyOnce) {
    Unit& source = MakeUnit("Source");
    Unit& target = MakeTarget();
    AttackInstance attack = Resolve(source, target);
    ASSERT_EQ(attack.damage, 10);
    // The source now deals 50; a second Process that did not stop at the processed flag would
    // change the recorded 10.
    source.GetBaseStats().damageMin = source.GetBaseStats().damageMax = 50;
    attack.Process();
    EXPECT_EQ(attack.damage, 10);
}

TEST_F(AttackInstanceTest, WithoutAnySourceNothingIsResolved) {
    Unit& target = MakeTarget();
    AttackInstance attack(nullptr, &target);
    attack.Process();
    // The instance counts as processed even though nothing came of it, and it is not reported as a
    // miss either, so damage 0 is the only sign.
    EXPECT_TRUE(attack.processed);
    EXPECT_FALSE(attack.missed);
    EXPECT_EQ(attack.damage, 0);
}

TEST_F(AttackInstanceTest, ZeroHitChanceWarnsOnEveryAttackAndMisses) {
    Unit& source = MakeUnit("Gunner", [](Unit&, UnitStat& stat) { stat.hit = 0; });
    Unit& target = MakeTarget();
    const std::string warning = "Attacking unit (Gunner) has default hitChance of 0%, is this intended?";
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Resolve(source, target).missed);
    EXPECT_EQ(log.Count(warning), 2u);
}

// The chance to hit is hit minus dodge, here 0 - (-2) = 2, which no draw exceeds. The warning
// still appears because it looks at the attacker's hit chance alone, before the dodge is taken
// off.
TEST_F(AttackInstanceTest, NegativeDodgeLetsAZeroHitChanceThrough) {
    Unit& source = MakeUnit("Gunner", [](Unit&, UnitStat& stat) { stat.hit = 0; });
    Unit& target = MakeTarget([](Unit& unit) { unit.dodgeChance = -2; });
    const AttackInstance attack = Resolve(source, target);
    EXPECT_FALSE(attack.missed);
    EXPECT_EQ(attack.damage, 10);
    EXPECT_EQ(log.Count("Attacking unit (Gunner) has default hitChance of 0%, is this intended?"), 1u);
}

TEST_F(AttackInstanceTest, DodgeEqualToHitAlwaysMisses) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) { stat.hit = 0.6f; });
    Unit& target = MakeTarget([](Unit& unit) { unit.dodgeChance = 0.6f; });
    for (int i = 0; i < 20; ++i) {
        const AttackInstance attack = Resolve(source, target);
        EXPECT_TRUE(attack.missed);
        EXPECT_EQ(attack.damage, 0);
    }
    // The remaining chance is 0.6 - 0.6 = 0, but the authored hit chance is not, so there is no
    // warning.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AttackInstanceTest, InstantKillTakesTheCurrentHitPointsAndStops) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) {
        stat.instantKill = InstantKill(1, 0.5f);
        stat.stun = Stun(1, 2);
    });
    Unit& target = MakeTarget([](Unit& unit) { unit.defaultShield = 30; });
    // Set after MakeTarget, because authoring covers only defaultHP. 40 of 100 is 0.4, below the
    // threshold of 0.5.
    target.HP = 40;
    const AttackInstance attack = Resolve(source, target);
    EXPECT_TRUE(attack.instantKill);
    EXPECT_TRUE(attack.destroy);
    EXPECT_EQ(attack.damage, 40);
    EXPECT_EQ(attack.damageHP, 40);
    // The shield of 30 plays no part: the damage is exactly the remaining 40 hit points. The stun
    // is certain but is not reached, as resolution ends with the kill.
    EXPECT_EQ(attack.damageShield, 0);
    EXPECT_FALSE(attack.stunned);
}

TEST_F(AttackInstanceTest, InstantKillNeedsTheTargetBelowTheThreshold) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) { stat.instantKill = InstantKill(1, 0.5f); });
    Unit& target = MakeTarget();
    // 60 of 100 is above the threshold of 0.5, so even a chance of 1 does nothing and the attack
    // goes on as a normal hit.
    target.HP = 60;
    const AttackInstance attack = Resolve(source, target);
    EXPECT_FALSE(attack.instantKill);
    EXPECT_FALSE(attack.destroy);
    EXPECT_EQ(attack.damage, 10);
}

TEST_F(AttackInstanceTest, DamageIsSharedBetweenTheShootPoints) {
    Unit& source = MakeUnit("Source", [](Unit& unit, UnitStat&) {
        for (int i = 0; i < 4; ++i) unit.shootPoints.push_back(&GameObject::Create("ShootPoint"));
    });
    Unit& target = MakeTarget();
    // 10 / 4 = 2.5 for each attack. The units of the other tests have no shoot points and deal the
    // full 10, so an empty list counts as one point.
    EXPECT_EQ(Resolve(source, target).damage, 2.5f);
}

TEST_F(AttackInstanceTest, CriticalHitMultipliesTheDamage) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) {
        stat.crit.chance = 1;
        stat.crit.dmgMultiplier = 3;
    });
    Unit& target = MakeTarget();
    const AttackInstance attack = Resolve(source, target);
    EXPECT_TRUE(attack.critical);
    EXPECT_EQ(attack.damage, 30);
}

TEST_F(AttackInstanceTest, ImmuneToCritNeverTakesACriticalEvenAboveCertainty) {
    // The chance is above 1 and the buff is raised as well, so immunity has to rule the critical
    // out entirely; merely lowering the chance could leave enough for one.
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) { stat.crit.chance = 1.5f; });
    source.criticalBuffMod = 1;
    Unit& target = MakeTarget([](Unit& unit) { unit.immuneToCrit = true; });
    for (int i = 0; i < 20; ++i) {
        const AttackInstance attack = Resolve(source, target);
        EXPECT_FALSE(attack.critical);
        EXPECT_EQ(attack.damage, 10);
    }
}

TEST_F(AttackInstanceTest, DamageTableModifierScalesTheDamage) {
    DamageTable& table = SmallTable(2, 2);
    // Armor type 1 holds one factor per damage type. Damage type 1 picks the second, so 10 x 1.5 =
    // 15; taking the wrong index would give 5.
    table.armorTypeList[1].modifiers = {0.5f, 1.5f};
    Unit& source = MakeUnit("Source", [](Unit& unit, UnitStat&) { unit.damageType = 1; });
    Unit& target = MakeTarget([](Unit& unit) { unit.armorType = 1; });
    EXPECT_FLOAT_EQ(Resolve(source, target).damage, 15);
}

// One hit split between shield and hit points. pierce is a chance, used here only as 0 or 1.
struct SplitCase {
    const char* name;
    float damage;
    float shield;
    float pierce;
    bool shieldOnly;
    float expectedShield;
    float expectedHP;
    bool pierced;
};

// First the shield takes what it can and the rest goes to hit points: 14 against 10 is 10 and 4.
// Then a pierce moves the shield part over, giving 0 and 14. Last, shield-only damage clears the
// hit point part, which after a pierce leaves nothing at all. A pierce is reported only if there
// was a shield part to move.
const SplitCase splitCases[] = {
    {"below the shield: all on the shield", 6, 10, 0, false, 6, 0, false},
    {"equal to the shield: whole shield, no hit points", 10, 10, 0, false, 10, 0, false},
    {"above the shield: the rest on hit points", 14, 10, 0, false, 10, 4, false},
    {"no shield: all on hit points", 14, 0, 0, false, 0, 14, false},
    {"pierce moves the shield part onto hit points", 14, 10, 1, false, 0, 14, true},
    {"pierce without a shield part does nothing", 14, 0, 1, false, 0, 14, false},
    {"shield only: nothing on hit points", 14, 10, 0, true, 10, 0, false},
    {"shield only after a pierce: nothing at all", 14, 10, 1, true, 0, 0, true},
};

TEST_F(AttackInstanceTest, SplitsDamageBetweenShieldAndHitPoints) {
    for (const SplitCase& c : splitCases) {
        SCOPED_TRACE(c.name);
        Unit& source = MakeUnit("Source", [&](Unit&, UnitStat& stat) {
            stat.damageMin = stat.damageMax = c.damage;
            stat.shieldPierce = c.pierce;
            stat.damageShieldOnly = c.shieldOnly;
        });
        Unit& target = MakeTarget([&](Unit& unit) { unit.defaultShield = c.shield; });
        const AttackInstance attack = Resolve(source, target);
        // The total stays at the full damage even where shield-only drops a part, so damageShield
        // + damageHP can be less than damage.
        EXPECT_EQ(attack.damage, c.damage);
        EXPECT_EQ(attack.damageShield, c.expectedShield);
        EXPECT_EQ(attack.damageHP, c.expectedHP);
        EXPECT_EQ(attack.pierceShield, c.pierced);
    }
}

TEST_F(AttackInstanceTest, KillingBlowCarriesNoEffectsAndNoShieldBreak) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) {
        // 130 less the shield of 30 leaves 100, exactly the target's hit points, so a hit that
        // brings them to 0 already destroys. Everything else is set to happen for certain and must
        // still be absent.
        stat.damageMin = stat.damageMax = 130;
        stat.shieldBreak = 1;
        stat.stun = Stun(1, 2);
        stat.slow = Slow(0.5f, 3);
        stat.dot = Dot(3, 1, 5);
    });
    Unit& target = MakeTarget([](Unit& unit) { unit.defaultShield = 30; });
    const AttackInstance attack = Resolve(source, target);
    EXPECT_TRUE(attack.destroy);
    EXPECT_EQ(attack.damageHP, 100);
    EXPECT_FALSE(attack.breakShield);
    EXPECT_FALSE(attack.stunned);
    EXPECT_FALSE(attack.slowed);
    EXPECT_FALSE(attack.dotted);
}

TEST_F(AttackInstanceTest, EffectsComeWithASurvivedHit) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) {
        stat.shieldBreak = 1;
        stat.stun = Stun(1, 2);
        stat.slow = Slow(0.5f, 3);
        stat.dot = Dot(3, 1, 5);
    });
    // The 10 damage is fully absorbed by the shield of 30, which shows that effects need only a
    // hit that is survived, not lost hit points.
    Unit& target = MakeTarget([](Unit& unit) { unit.defaultShield = 30; });
    const AttackInstance attack = Resolve(source, target);
    EXPECT_FALSE(attack.destroy);
    EXPECT_TRUE(attack.breakShield);
    ASSERT_TRUE(attack.stunned && attack.slowed && attack.dotted);
    EXPECT_EQ(attack.stun.duration, 2);
    EXPECT_EQ(attack.slow.slowMultiplier, 0.5f);
    EXPECT_EQ(attack.slow.duration, 3);
    EXPECT_EQ(attack.dot.value, 5);
}

TEST_F(AttackInstanceTest, ShieldBreakNeedsATargetWithAShield) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) { stat.shieldBreak = 1; });
    // The default target has no shield, so a certain break has nothing to act on.
    Unit& target = MakeTarget();
    EXPECT_FALSE(Resolve(source, target).breakShield);
}

TEST_F(AttackInstanceTest, ImmunitiesKeepStunAndSlowAway) {
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) {
        stat.stun = Stun(1, 2);
        stat.slow = Slow(0.5f, 3);
        stat.dot = Dot(3, 1, 5);
    });
    Unit& target = MakeTarget([](Unit& unit) { unit.immuneToStun = unit.immuneToSlow = true; });
    const AttackInstance attack = Resolve(source, target);
    EXPECT_FALSE(attack.stunned);
    EXPECT_FALSE(attack.slowed);
    // The damage over time is kept, which shows that the two immunities remove their own effects
    // rather than all of them.
    EXPECT_TRUE(attack.dotted);
}

// The draws come in a fixed order: hit, damage roll, critical, pierce, break, stun. Replaying the seed by hand
// with the same order must give the same record.
TEST_F(AttackInstanceTest, DrawsFollowTheResolutionOrder) {
    // The numbers keep each draw in play. The lowest damage of 10 exceeds the shield of 5, so
    // there is always a shield part to pierce. The highest, 30 x 2 = 60, stays below 100 hit
    // points, so the target survives and the draws for break and stun are reached.
    Unit& source = MakeUnit("Source", [](Unit&, UnitStat& stat) {
        stat.hit = 0.999f;
        stat.damageMin = 10;
        stat.damageMax = 30;
        stat.crit.chance = 0.5f;
        stat.shieldPierce = 0.5f;
        stat.shieldBreak = 0.5f;
        stat.stun = Stun(0.5f, 2);
    });
    Unit& target = MakeTarget([](Unit& unit) { unit.defaultShield = 5; });
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Each draw is its own statement, which fixes the order. A draw added to or removed from
        // Process would shift all later ones and fail here.
        const float hitDraw = Random::Value();
        const float roll = Random::Range(10.0f, 30.0f);
        const bool critical = Random::Value() < 0.5f;
        const bool pierce = Random::Value() < 0.5f;
        const bool breakShield = Random::Value() < 0.5f;
        const bool stunned = Random::Value() < 0.5f;
        // Guards the replay: a seed whose first draw lies above 0.999 would miss and make none of
        // the later draws.
        ASSERT_LE(hitDraw, 0.999f);
        const float damage = critical ? roll * 2 : roll;

        // Seeding again puts Process at the start of the same sequence. The units were made before
        // the loop, so their setup cannot use up any draws.
        Random::InitState(seed);
        const AttackInstance attack = Resolve(source, target);
        EXPECT_FALSE(attack.missed);
        EXPECT_FLOAT_EQ(attack.damage, damage);
        EXPECT_EQ(attack.critical, critical);
        EXPECT_EQ(attack.pierceShield, pierce);
        EXPECT_FLOAT_EQ(attack.damageShield, pierce ? 0 : 5);
        // With a roll of 20 and a critical the damage is 40: 5 on the shield and 35 on hit points,
        // or all 40 on hit points when pierced.
        EXPECT_FLOAT_EQ(attack.damageHP, pierce ? damage : damage - 5);
        EXPECT_EQ(attack.breakShield, breakShield);
        EXPECT_EQ(attack.stunned, stunned);
    }
}

TEST_F(AttackInstanceTest, WeaponNeverMissesAndUsesItsOwnStats) {
    GameObject& holder = GameObject::Create("Weapon");
    StandInWeapon& weapon = holder.AddComponent<StandInWeapon>();
    weapon.damageMin = weapon.damageMax = 24;
    weapon.shootPoints = 2;
    weapon.critChance = 1;
    weapon.critMultiplier = 1.5f;
    weapon.damageType = 1;
    weapon.slow = Slow(0.4f, 2);
    // The target keeps its default armor type, so the only row of the table applies, and damage
    // type 1 picks the factor 0.5.
    SmallTable(2, 1).armorTypeList[0].modifiers = {1, 0.5f};
    Unit& target = MakeTarget([](Unit& unit) {
        // A dodge chance of 1 would make a unit with hit chance 1 miss every time; a weapon skips
        // that step.
        unit.dodgeChance = 1;
        unit.defaultShield = 3;
    });

    // The weapon is read only when there is no source unit, hence the null.
    AttackInstance attack(nullptr, &target);
    attack.srcWeapon = &weapon;
    attack.Process();
    EXPECT_FALSE(attack.missed);
    EXPECT_TRUE(attack.critical);
    EXPECT_FLOAT_EQ(attack.damage, 9);  // 24 / 2 shoot points x 1.5 x 0.5
    EXPECT_FLOAT_EQ(attack.damageShield, 3);
    // The split works as for units: 9 against a shield of 3 leaves 6.
    EXPECT_FLOAT_EQ(attack.damageHP, 6);
    EXPECT_TRUE(attack.slowed);
    EXPECT_EQ(attack.slow.slowMultiplier, 0.4f);
    // The hit chance warning belongs to unit sources and must not appear for a weapon.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AttackInstanceTest, UnitSourceWinsOverAWeapon) {
    GameObject& holder = GameObject::Create("Weapon");
    StandInWeapon& weapon = holder.AddComponent<StandInWeapon>();
    // Far from the unit's 10, so the recorded damage shows which source was used.
    weapon.damageMin = weapon.damageMax = 50;
    Unit& source = MakeUnit("Source");
    Unit& target = MakeTarget();
    AttackInstance attack(&source, &target);
    attack.srcWeapon = &weapon;
    attack.Process();
    EXPECT_EQ(attack.damage, 10);
}

TEST_F(AttackInstanceTest, WeaponWithoutShootPointsDealsTheWholeRoll) {
    GameObject& holder = GameObject::Create("Weapon");
    StandInWeapon& weapon = holder.AddComponent<StandInWeapon>();
    // Dividing by a count of 0 would not give a usable number, so it is treated as 1 and the roll
    // of 10 stays whole.
    weapon.shootPoints = 0;
    Unit& target = MakeTarget();
    AttackInstance attack(nullptr, &target);
    attack.srcWeapon = &weapon;
    attack.Process();
    EXPECT_EQ(attack.damage, 10);
}

}  // namespace
}  // namespace citadel
