/*
 * Checks how buffs reach a unit, what they do to its getters and how they are taken back. Buff
 * adds a record to the unit's active list and UnBuff removes it, and the strongest held value of
 * each kind feeds the getters; ability buffs instead add to separate multipliers for a set time. A
 * supporter's routine repeatedly checks its range, hands its record to units that enter, takes it
 * back from those that leave, and remembers them in buffedUnit. The tests therefore change a
 * position, level or flag first and then call Scan, so that the routine has run before they look.
 * The last fixture counts the effect copies that a supporter spawns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

using test::BattleTestScene;

// Each call makes a separate record, so two results with the same value still count as two buffs.
Buff DamageBuff(float damage) {
    Buff buff;
    buff.damageBuff = damage;
    return buff;
}

// Towers on the tower layer, each with a collider of radius 0.5; supports search that layer as towers do.
class UnitBuffsTest : public ::testing::Test {
protected:
    Unit& Place(const char* name, glm::vec3 at, const std::function<void(Unit&)>& author = {},
                Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent);
        // Kept inactive until the author has run, so the unit wakes with its stats, layer and
        // collider already set.
        object.SetActive(false);
        object.layer = Citadel::GetLayerTower();
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        Unit& unit = object.AddComponent<Unit>();
        unit.unitName = name;
        unit.stats.emplace_back();
        if (author) author(unit);
        object.SetActive(true);
        return unit;
    }
    // Range 5 around `at`, handing out `buff`.
    Unit& PlaceSupport(const char* name, glm::vec3 at, const Buff& buff) {
        Unit& support = Place(name, at, [&](Unit& unit) {
            unit.stats[0].range = 5;
            unit.stats[0].buff = buff;
        });
        // The routine is started only after Place has activated the object, since a unit that is
        // not in play runs no routines.
        StartSupport(support);
        return support;
    }
    // Sets the mask before starting the routine, so that even the first range check searches the
    // tower layer. Units copied from a template call this directly, because they do not pass
    // through PlaceSupport.
    static void StartSupport(Unit& support) {
        support.maskTarget = LayerMask::Of(Citadel::GetLayerTower()).bits;
        support.StartRoutine(support.SupportRoutine());
    }
    // Compares by identity, so a different unit with the same name or stats does not match.
    static bool IsBuffing(const Unit& support, const Unit& unit) {
        for (const Ref<Unit>& entry : support.buffedUnit)
            if (entry == &unit) return true;
        return false;
    }
    void Scan() { scene.RunSeconds(0.15); }  // at least one range check of every support

    BattleTestScene scene;
};

// Identity matters when two supporters have the same stats: if records were matched by value, one
// supporter leaving would also remove the other's buff.
TEST_F(UnitBuffsTest, RecordsAreHeldOnceAndToldApartByIdentityNotValues) {
    Unit& unit = Place("unit", {0, 0, 0});
    const Buff first = DamageBuff(0.2f);
    const Buff twin = DamageBuff(0.2f);
    unit.Buff(first);
    unit.Buff(Buff(first));
    EXPECT_EQ(unit.activeBuffList.size(), 1u) << "a copy stands for the record it was copied from";
    unit.Buff(twin);
    EXPECT_EQ(unit.activeBuffList.size(), 2u) << "equal values, another record";
    unit.Buff(first.Clone());
    EXPECT_EQ(unit.activeBuffList.size(), 3u) << "a clone is a record of its own";

    unit.UnBuff(DamageBuff(0.2f));
    EXPECT_EQ(unit.activeBuffList.size(), 3u) << "a record never held changes nothing";
    unit.UnBuff(first);
    // The second call finds nothing to remove. The twin and the clone hold the same 0.2, and both
    // must survive it, which leaves 2 of the 3 records.
    unit.UnBuff(first);
    EXPECT_EQ(unit.activeBuffList.size(), 2u);
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.2f) << "the twin still gives its value";
}

// The weak record leads on cooldown and the strong one on damage, so the result has to be chosen
// kind by kind. Damage shows 0.3, the larger of 0.2 and 0.3, where a sum would show 0.5.
TEST_F(UnitBuffsTest, EachKindTakesTheStrongestHeldNeverTheSum) {
    Unit& unit = Place("unit", {0, 0, 0});
    Buff weak = DamageBuff(0.2f);
    weak.cooldownBuff = 0.4f;
    weak.criticalBuff = -0.5f;
    Buff strong = DamageBuff(0.3f);
    strong.rangeBuff = 0.25f;
    strong.hitBuff = 0.1f;
    strong.dodgeBuff = 0.05f;
    strong.regenHP = 2;
    unit.Buff(weak);
    unit.Buff(strong);
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.3f);
    EXPECT_FLOAT_EQ(unit.cooldownBuffMul, 0.4f) << "kinds may come from different supporters";
    EXPECT_FLOAT_EQ(unit.rangeBuffMul, 0.25f);
    EXPECT_FLOAT_EQ(unit.criticalBuffMod, 0) << "a negative buff never weakens";
    EXPECT_FLOAT_EQ(unit.hitBuffMod, 0.1f);
    EXPECT_FLOAT_EQ(unit.dodgeBuffMod, 0.05f);
    EXPECT_FLOAT_EQ(unit.regenHPBuff, 2);

    unit.UnBuff(strong);
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.2f) << "falls back to the weaker one";
    EXPECT_FLOAT_EQ(unit.rangeBuffMul, 0);
    EXPECT_FLOAT_EQ(unit.regenHPBuff, 0);
    // With no records left, the values return to 0 rather than keeping the last maximum.
    unit.UnBuff(weak);
    EXPECT_FLOAT_EQ(unit.damageBuffMul + unit.cooldownBuffMul + unit.hitBuffMod, 0);
}

TEST_F(UnitBuffsTest, ASupportUnitTakesEveryBuffButRange) {
    Unit& unit = Place("support", {0, 0, 0});
    // Set by hand to stand for a running support routine; Buff goes by this flag when it leaves
    // out the range part.
    unit.supportRoutineRunning = true;
    Buff buff = DamageBuff(0.3f);
    buff.rangeBuff = 0.5f;
    unit.Buff(buff);
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.3f);
    EXPECT_FLOAT_EQ(unit.rangeBuffMul, 0);
}

// One kind of buff, the getter it should move and the value expected while the buff is held.
struct GetterCase {
    const char* name;
    std::function<void(Buff&)> buff;
    std::function<float(const Unit&)> getter;
    float expected;
};

// Block in force: damage 10..20, cooldown 2, range 10, hit 0.5, crit 0.1; no dodge.
const GetterCase getterCases[] = {
    {"damage min", [](Buff& b) { b.damageBuff = 0.5f; }, &Unit::GetDamageMin, 15},
    {"damage max", [](Buff& b) { b.damageBuff = 0.5f; }, &Unit::GetDamageMax, 30},
    {"cooldown", [](Buff& b) { b.cooldownBuff = 0.25f; }, &Unit::GetCooldown, 1.5f},
    {"range", [](Buff& b) { b.rangeBuff = 0.2f; }, &Unit::GetRange, 12},
    {"hit", [](Buff& b) { b.hitBuff = 0.2f; }, &Unit::GetHit, 0.7f},
    {"dodge", [](Buff& b) { b.dodgeBuff = 0.3f; }, &Unit::GetDodge, 0.3f},
    {"crit chance", [](Buff& b) { b.criticalBuff = 0.15f; }, &Unit::GetCritChance, 0.25f},
};

TEST_F(UnitBuffsTest, HeldBuffsFeedTheGettersUntilGivenBack) {
    for (const GetterCase& c : getterCases) {
        SCOPED_TRACE(c.name);
        Unit& unit = Place("unit", {0, 0, 0}, [](Unit& u) {
            UnitStat& stat = u.stats[0];
            stat.damageMin = 10;
            stat.damageMax = 20;
            stat.cooldown = 2;
            stat.range = 10;
            stat.hit = 0.5f;
            stat.crit.chance = 0.1f;
        });
        // Read before the buff is applied, so the last check proves a return to the starting value
        // whatever that is.
        const float before = c.getter(unit);
        Buff buff;
        c.buff(buff);
        unit.Buff(buff);
        EXPECT_FLOAT_EQ(c.getter(unit), c.expected);
        unit.UnBuff(buff);
        EXPECT_FLOAT_EQ(c.getter(unit), before);
    }
}

// Member pointers let one test body drive three abilities: the cast, the multiplier it adds to and
// the getter that shows the effect.
struct AbilityCase {
    const char* name;
    void (Unit::*cast)(float value, float duration);
    float Unit::*multiplier;
    std::function<float(const Unit&)> getter;
    float once, twice;  // the getter with one and with two overlapping casts
};

// Block in force: damage 10..20, cooldown 2, range 10.
const AbilityCase abilityCases[] = {
    {"damage", &Unit::ABBuffDamage, &Unit::dmgABMul, &Unit::GetDamageMin, 15, 20},
    {"range", &Unit::ABBuffRange, &Unit::rangeABMul, &Unit::GetRange, 15, 20},
    {"cooldown", &Unit::ABBuffCooldown, &Unit::cdABMul, &Unit::GetCooldown, 1, 0.05f},
};

// One cast of 0.5 turns 10 into 15 and two turn it into 20. For the cooldown, one cast gives 2 *
// (1 - 0.5) = 1, while two would give 0, and the getter holds the result at 0.05 instead.
TEST_F(UnitBuffsTest, OverlappingAbilityBuffsAddUpAndEachTakesBackItsOwn) {
    for (const AbilityCase& c : abilityCases) {
        SCOPED_TRACE(c.name);
        Unit& unit = Place("tower", {0, 0, 0}, [](Unit& u) {
            u.stats[0].damageMin = 10;
            u.stats[0].cooldown = 2;
            u.stats[0].range = 10;
        });
        // Two casts of 0.5 for 10 s, 5 s apart: +0.5 for 5 s, +1.0 for 5 s, +0.5 for 5 s.
        (unit.*c.cast)(0.5f, 10);
        // The samples fall at 2.5, 7.5, 12.5 and 17.5 s, in the middle of each 5 s stretch, so a
        // frame more or less at a cast's start or end cannot change them.
        scene.RunSeconds(2.5);
        EXPECT_FLOAT_EQ(unit.*c.multiplier, 0.5f);
        EXPECT_FLOAT_EQ(c.getter(unit), c.once);
        scene.RunSeconds(2.5);
        (unit.*c.cast)(0.5f, 10);
        scene.RunSeconds(2.5);
        EXPECT_FLOAT_EQ(unit.*c.multiplier, 1);
        EXPECT_FLOAT_EQ(c.getter(unit), c.twice);
        scene.RunSeconds(5);
        EXPECT_FLOAT_EQ(unit.*c.multiplier, 0.5f) << "the first cast ended";
        scene.RunSeconds(5);
        EXPECT_FLOAT_EQ(unit.*c.multiplier, 0) << "the second cast ended";
    }
}

TEST_F(UnitBuffsTest, AbilityBuffEndsWithTheUnitLeavingPlay) {
    Unit& unit = Place("tower", {0, 0, 0});
    unit.ABBuffDamage(0.5f, 1);
    unit.GetGameObject().SetActive(false);
    // Two seconds is past the 1 s duration, so a routine that was still running would have taken
    // its 0.5 back by now.
    scene.RunSeconds(2);
    EXPECT_FLOAT_EQ(unit.dmgABMul, 0.5f) << "the routine stopped with the unit; Init clears it on reuse";
    // If this cast were accepted, the multiplier would rise to 1 with no routine to bring it down
    // again.
    unit.ABBuffDamage(0.5f, 1);
    EXPECT_FLOAT_EQ(unit.dmgABMul, 0.5f) << "an inactive unit starts no ability buff";
}

TEST_F(UnitBuffsTest, TwoSupportersGiveTheStrongerAndTheWeakerStaysWhenOneIsLeft) {
    Unit& unit = Place("tower", {0, 0, 0});
    // The supporters stand 8 apart with range 5, so neither reaches the other, while the tower
    // between them is 4 from each.
    Unit& weak = PlaceSupport("weak", {-4, 0, 0}, DamageBuff(0.2f));
    Unit& strong = PlaceSupport("strong", {4, 0, 0}, DamageBuff(0.3f));
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.3f);
    EXPECT_TRUE(IsBuffing(weak, unit));
    EXPECT_TRUE(IsBuffing(strong, unit));

    unit.SetPosition({-5, 0, 0});  // 1 from the weak supporter, 9 from the strong one
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.2f);
    EXPECT_FALSE(IsBuffing(strong, unit));
    EXPECT_TRUE(IsBuffing(weak, unit));

    // About 20.4 from both supporters, so both records must be given back.
    unit.SetPosition({0, 0, 20});
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0);
    EXPECT_TRUE(unit.activeBuffList.empty());
    EXPECT_TRUE(weak.buffedUnit.size() == 1 && IsBuffing(weak, weak)) << "a support stays in its own range";
}

TEST_F(UnitBuffsTest, SupportsCopiedFromOneTemplateAreTwoSupporters) {
    GameObject& holder = GameObject::Create("Templates");
    // The inactive holder keeps the template itself asleep, even though Place switches on the
    // template's own active flag.
    holder.SetActive(false);
    const auto author = [](Unit& u) {
        u.stats[0].range = 5;
        u.stats[0].buff = DamageBuff(0.3f);
    };
    const GameObject& templateObject = Place("template", {0, 0, 0}, author, &holder.GetTransform()).GetGameObject();
    Unit& unit = Place("tower", {0, 0, 0});
    Unit* left = Instantiate(templateObject, {-4, 0, 0}, {1, 0, 0, 0}).GetComponent<Unit>();
    Unit* right = Instantiate(templateObject, {4, 0, 0}, {1, 0, 0, 0}).GetComponent<Unit>();
    StartSupport(*left);
    StartSupport(*right);
    Scan();
    // Both copies come from one authored block with equal values, yet each must hand out its own
    // record. With a shared record the tower would hold one entry, and moving the right copy away
    // would strip the left one's buff too.
    ASSERT_EQ(unit.activeBuffList.size(), 2u);

    right->SetPosition({40, 0, 0});
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.3f) << "the left copy still buffs";
    EXPECT_EQ(unit.activeBuffList.size(), 1u);
}

TEST_F(UnitBuffsTest, ASupportInRangeOfAnotherGetsItsBuffsButNoRange) {
    Buff buff = DamageBuff(0.3f);
    buff.rangeBuff = 0.5f;
    Unit& giver = PlaceSupport("giver", {0, 0, 0}, buff);
    // The taker is 3 from the giver but 6 from the plain tower, so the plain tower is buffed by
    // the giver alone. The taker holds its own 0.1 as well as the giver's 0.3, and the stronger
    // counts.
    Unit& taker = PlaceSupport("taker", {3, 0, 0}, DamageBuff(0.1f));
    Unit& plain = Place("plain", {-3, 0, 0});
    Scan();
    EXPECT_FLOAT_EQ(taker.damageBuffMul, 0.3f);
    EXPECT_FLOAT_EQ(taker.rangeBuffMul, 0);
    EXPECT_FLOAT_EQ(giver.rangeBuffMul, 0) << "its own record either";
    EXPECT_FLOAT_EQ(plain.rangeBuffMul, 0.5f);
}

TEST_F(UnitBuffsTest, ADestroyedUnitIsDroppedWithoutUnbuff) {
    Unit& support = PlaceSupport("support", {0, 0, 0}, DamageBuff(0.3f));
    Unit& unit = Place("tower", {2, 0, 0});
    Scan();
    // Only the flag is set, which leaves it to the supporter's next range check to notice and drop
    // the entry.
    unit.destroyed = true;
    Scan();
    EXPECT_FALSE(IsBuffing(support, unit));
    EXPECT_EQ(unit.activeBuffList.size(), 1u) << "its buffs die with it";
}

TEST_F(UnitBuffsTest, ADestroyedSupportStopsAndUnbuffAllTakesBackOnce) {
    Unit& support = PlaceSupport("support", {0, 0, 0}, DamageBuff(0.3f));
    Unit& near = Place("near", {2, 0, 0});
    Unit& leaving = Place("leaving", {-2, 0, 0});
    Scan();
    // The flag is set directly instead of calling Destroyed, which would take the buffs back at
    // once. This shows the routine stopping by itself, with UnbuffAll as a separate step.
    support.destroyed = true;
    leaving.SetPosition({30, 0, 0});
    Place("newcomer", {0, 0, 2});
    Scan();
    EXPECT_FLOAT_EQ(leaving.damageBuffMul, 0.3f) << "nobody takes back any more";
    EXPECT_EQ(support.buffedUnit.size(), 3u) << "support, near, leaving; the newcomer gets nothing";

    support.UnbuffAll();
    EXPECT_FLOAT_EQ(near.damageBuffMul, 0);
    EXPECT_FLOAT_EQ(leaving.damageBuffMul, 0);
    // A supporter lies within its own range and so holds its own record, which UnbuffAll must
    // remove too.
    EXPECT_FLOAT_EQ(support.damageBuffMul, 0);
    EXPECT_EQ(support.buffedUnit.size(), 3u) << "the list itself stays";
}

TEST_F(UnitBuffsTest, UnbuffAllSkipsUnitsThatAreGone) {
    Unit& support = PlaceSupport("support", {0, 0, 0}, DamageBuff(0.3f));
    Unit& gone = Place("gone", {2, 0, 0});
    Unit& staying = Place("staying", {-2, 0, 0});
    Scan();
    support.destroyed = true;  // no scan drops the entry first
    // Lets the routine see the flag and stop, so it cannot clean up the list after the unit is
    // removed.
    Scan();
    Destroy(gone.GetGameObject());
    scene.engine.Frame(test::kFrame);
    // Confirms that the entry of the removed unit is still listed; otherwise UnbuffAll would never
    // meet a dead reference here.
    ASSERT_EQ(support.buffedUnit.size(), 3u);
    support.UnbuffAll();
    EXPECT_FLOAT_EQ(staying.damageBuffMul, 0);
}

TEST_F(UnitBuffsTest, ASupportBackFromThePoolBuffsAfresh) {
    Unit& support = PlaceSupport("support", {0, 0, 0}, DamageBuff(0.3f));
    Unit& unit = Place("tower", {2, 0, 0});
    Scan();
    support.destroyed = true;
    support.UnbuffAll();
    support.GetGameObject().SetActive(false);
    support.GetGameObject().SetActive(true);
    // Init brings the unit back to its starting state, and the routine is then started again
    // because the earlier one ended with the previous life.
    support.Init();
    StartSupport(support);
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.3f);
    // UnbuffAll leaves the old entries in the list, so a count of 2, the supporter and the tower,
    // shows that the new life did not add to them.
    EXPECT_EQ(support.buffedUnit.size(), 2u);
}

TEST_F(UnitBuffsTest, TheRangeAbilityWidensASupportForItsDuration) {
    Unit& support = PlaceSupport("support", {0, 0, 0}, DamageBuff(0.3f));
    // At distance 7 with a collider of radius 0.5, the tower's nearest point is 6.5 away: outside
    // range 5 but inside 5 * 1.5 = 7.5.
    Unit& unit = Place("tower", {7, 0, 0});
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0);
    support.ABBuffRange(0.5f, 1);  // range 7.5 for a second
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.3f);
    scene.RunSeconds(1);
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0);
}

TEST_F(UnitBuffsTest, AnUpgradedSupportHandsOutItsNewRecordInPlaceOfTheOld) {
    Unit& support = Place("support", {0, 0, 0}, [](Unit& u) {
        u.stats[0].range = 5;
        u.stats[0].buff = DamageBuff(0.2f);
        u.stats.push_back(u.stats[0]);
        u.stats[1].buff.damageBuff = 0.4f;
    });
    StartSupport(support);
    Unit& unit = Place("tower", {2, 0, 0});
    Scan();
    // The level changes while the routine runs. Holding both records would also show 0.4, because
    // the strongest wins, so the list size is what proves that the old 0.2 was taken back.
    support.currentActiveStat = 1;
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0.4f);
    ASSERT_EQ(unit.activeBuffList.size(), 1u) << "the old level's record was taken back";
    unit.SetPosition({30, 0, 0});
    Scan();
    EXPECT_FLOAT_EQ(unit.damageBuffMul, 0);
    EXPECT_TRUE(unit.activeBuffList.empty());
}

// Adds an effect template and a count of its live copies, which makes the pulses of a supporter
// visible to a test.
class SupportPulseTest : public UnitBuffsTest {
protected:
    // Pulses that stay in play, so the active copies count them.
    int Pulses() const {
        const int id = ObjectPoolManager::GetPoolID(pulse);
        // A negative id means that no pool exists for the template yet, so nothing has been
        // spawned.
        if (id < 0) return 0;
        int count = 0;
        for (const Ref<GameObject>& copy : ObjectPoolManager::instance->poolList.at(static_cast<size_t>(id)).activeList)
            if (copy && copy->IsActiveSelf()) ++count;
        return count;
    }

    // Declared before the pulse because members are initialised in order and the pulse is created
    // under this holder, which owns it for the life of the fixture.
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject* pulse = &GameObject::Create("Pulse", &library->GetTransform());
};

TEST_F(SupportPulseTest, OnePulseEachCooldownHeldWhileStunned) {
    Unit& support = Place("support", {0, 0, 0}, [&](Unit& u) {
        u.stats[0].cooldown = 1;
        u.stats[0].effectObject = pulse;
        // Copies that removed themselves would drop out of the count, so they are kept and the
        // total only grows.
        u.stats[0].autoDestroyEffect = false;
    });
    StartSupport(support);
    scene.RunSeconds(0.9);
    EXPECT_EQ(Pulses(), 0) << "the first pulse waits one cooldown";
    scene.RunSeconds(0.2);
    EXPECT_EQ(Pulses(), 1);

    support.stunned = true;
    // The second pulse falls due at about 2 s while the stun lasts until 2.5 s, so it waits and
    // appears as soon as the stun ends. The third then follows one cooldown later, at about 3.5 s,
    // and not at 3 s as the first rhythm would give.
    scene.RunSeconds(1.4);  // past the second pulse's time
    EXPECT_EQ(Pulses(), 1);
    support.stunned = false;
    scene.RunSeconds(0.05);
    EXPECT_EQ(Pulses(), 2) << "held, not skipped";
    scene.RunSeconds(0.9);
    EXPECT_EQ(Pulses(), 2) << "the next cooldown counts from the held pulse";
    scene.RunSeconds(0.1);
    EXPECT_EQ(Pulses(), 3);
}

}  // namespace
}  // namespace citadel
