/*
 * Checks what happens to a unit's hit points and shield when it is hit, healed, regenerating or
 * destroyed. ApplyEffect takes an attack whose damage is already split between shield and hit
 * points, while ApplyDamage, DamageHP and damage over time go straight to the hit points. The base
 * fixture records overlays and damage events as they are raised, so tests can check both the
 * numbers shown and when damage landed. Timed effects advance only while the engine runs, whereas
 * the regeneration tests mostly call the fixed step by hand. The later fixtures add pooled
 * templates for destruction and an animated model for the animation hooks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/TextOverlay.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitAnimation.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Overlay colours expected below: white for damage, green for healing.
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kGreen{0, 1, 0.4f, 1};

// A unit of 100 hit points in a running scene; the overlays and damage events it raises are recorded.
class UnitDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        // One physics step per frame, so regeneration and frame-driven effects advance together.
        Time::SetFixedDeltaTime(kFrame);
        overlaySub =
            TextOverlay::onTextOverlayE.Subscribe([this](const TextOverlay& overlay) { overlays.push_back(overlay); });
        // Stores game time rather than a bare count, which lets the dot tests check when each tick
        // landed.
        damagedSub = Citadel::onUnitDamagedE.Subscribe([this](Unit&) { damagedAt.push_back(Time::GameTime()); });
    }

    Unit& MakeUnit(const std::function<void(Unit&)>& author = {}) {
        GameObject& object = GameObject::Create("Unit");
        object.SetActive(false);
        Unit& unit = object.AddComponent<Unit>();
        unit.stats.emplace_back();
        unit.defaultHP = 100;
        // Runs after the defaults, so an author may replace them, but before Init, which starts
        // hit points and shield from the authored values.
        if (author) author(unit);
        object.SetActive(true);
        unit.Init();
        return unit;
    }

    // Builds an attack that counts as already resolved, so ApplyEffect uses this exact split and
    // no dice are rolled. Hit(10, 5) carries a total of 15, with 10 for the shield and 5 for the
    // hit points. It has neither source nor target unit.
    static AttackInstance Hit(float damageShield, float damageHP) {
        AttackInstance attack;
        attack.processed = true;
        attack.damage = damageShield + damageHP;
        attack.damageShield = damageShield;
        attack.damageHP = damageHP;
        return attack;
    }

    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    Engine engine;
    LogCapture log;
    std::vector<TextOverlay> overlays;
    std::vector<double> damagedAt;
    // Members are destroyed in reverse order, so the subscriptions go before the vectors that
    // their handlers write to.
    Subscription overlaySub;
    Subscription damagedSub;
};

// The boundary case: the shield reaches exactly 0 with nothing left over for the hit points, and
// the number shown is the whole damage, including the shield's part.
TEST_F(UnitDamageTest, HitEqualToTheShieldTakesTheShieldAndNoHitPoints) {
    Unit& unit = MakeUnit([](Unit& u) { u.defaultShield = 10; });
    unit.ApplyEffect(Hit(10, 0));
    EXPECT_EQ(unit.shield, 0);
    EXPECT_EQ(unit.HP, 100);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].msg, "10");
    EXPECT_EQ(overlays[0].color, kWhite);
    EXPECT_TRUE(overlays[0].useColor);
    EXPECT_EQ(overlays[0].scale, 1);
    EXPECT_EQ(damagedAt.size(), 1u);
}

TEST_F(UnitDamageTest, ResolvedSplitIsAppliedEvenIfTheShieldDroppedMeanwhile) {
    Unit& unit = MakeUnit([](Unit& u) { u.defaultShield = 10; });
    const AttackInstance attack = Hit(10, 5);
    // Lowers the shield after the split was fixed at 10 and 5. ApplyEffect does not split again,
    // so the shield ends at 4 - 10 = -6 and the hit points lose just the 5 assigned to them.
    unit.shield = 4;
    unit.ApplyEffect(attack);
    EXPECT_EQ(unit.shield, -6);
    EXPECT_EQ(unit.HP, 95);
}

TEST_F(UnitDamageTest, NumberIsShownWithoutDecimalsNearTheAimPoint) {
    Unit& unit = MakeUnit();
    unit.SetPosition({4, 0, 2});
    // The value 12.6 separates rounding, which gives 13, from cutting off the decimals, which
    // would give 12.
    AttackInstance attack = Hit(0, 12.6f);
    unit.ApplyEffect(attack);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].msg, "13");
    const glm::vec3 offset = overlays[0].pos - unit.GetTextOverlayPos();
    // Numbers are scattered around the overlay position, so each axis is checked against the
    // largest scatter and not for an exact place.
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), TextOverlay::kScatter);
}

TEST_F(UnitDamageTest, TextOverlayPositionIsAboveTheAimPoint) {
    Unit& unit = MakeUnit([](Unit& u) {
        GameObject& aim = GameObject::Create("Aim", &u.GetTransform());
        aim.GetTransform().SetLocalPosition({0, 2, 0});
        u.targetPoint = &aim;
    });
    unit.SetPosition({1, 0, 0});
    EXPECT_FLOAT_EQ(unit.GetTextOverlayPos().x, 1);
    // The aim point is 2 above the unit, and the overlay position adds another 0.05.
    EXPECT_FLOAT_EQ(unit.GetTextOverlayPos().y, 2.05f);
}

TEST_F(UnitDamageTest, MissesAndHitsOnADestroyedUnitAreIgnoredSilently) {
    Unit& unit = MakeUnit();
    AttackInstance missed = Hit(0, 30);
    missed.missed = true;
    unit.ApplyEffect(missed);
    EXPECT_EQ(unit.HP, 100);
    // Set directly, so what is tested is the refusal of further damage and not the destruction
    // itself.
    unit.destroyed = true;
    unit.ApplyEffect(Hit(0, 30));
    unit.ApplyDamage(30);
    EXPECT_EQ(unit.HP, 100);
    EXPECT_TRUE(overlays.empty());
    EXPECT_TRUE(damagedAt.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UnitDamageTest, HitStaggersRegeneration) {
    Unit& unit = MakeUnit([](Unit& u) {
        u.HPStaggerDuration = 4;
        u.shieldStaggerDuration = 2;
    });
    // Only hit points are damaged, yet both staggers restart at their full durations: a hit delays
    // shield regeneration even when the shield takes nothing.
    unit.ApplyEffect(Hit(0, 1));
    EXPECT_EQ(unit.currentHPStagger, 4);
    EXPECT_EQ(unit.currentShieldStagger, 2);
}

// A hit kills either because its record says so, here with only 1 damage, or because the hit
// points reach 0. Both ways must end before the shield break, stun and slow are applied.
TEST_F(UnitDamageTest, KillingHitDestroysAndAttachesNothing) {
    struct Case {
        const char* name;
        bool destroyFlag;
        float damageHP;
    };
    for (const Case& c : {Case{"record says destroy", true, 1}, Case{"hit points reach 0", false, 100}}) {
        SCOPED_TRACE(c.name);
        Unit& unit = MakeUnit([](Unit& u) { u.defaultShield = 5; });
        AttackInstance attack = Hit(0, c.damageHP);
        attack.destroy = c.destroyFlag;
        attack.breakShield = attack.stunned = attack.slowed = true;
        attack.stun = Stun(1, 2);
        attack.slow = Slow(0.5f, 2);
        unit.ApplyEffect(attack);
        EXPECT_TRUE(unit.IsDestroyed());
        // A shield break would have set this to 0, so the authored 5 shows that it was skipped.
        EXPECT_EQ(unit.defaultShield, 5);
        EXPECT_FALSE(unit.stunned);
        EXPECT_TRUE(unit.slowEffectList.empty());
    }
}

TEST_F(UnitDamageTest, ShieldBreakRemovesTheShieldForGood) {
    Unit& unit = MakeUnit([](Unit& u) {
        u.defaultShield = 20;
        u.shieldRegenRate = 5;
        // Without a stagger nothing delays regeneration, so 2 s at rate 5 would bring back 10 if
        // the full shield were still 20. The break sets that limit to 0, which keeps the shield
        // down.
        u.shieldStaggerDuration = 0;
    });
    AttackInstance attack = Hit(5, 0);
    attack.breakShield = true;
    unit.ApplyEffect(attack);
    EXPECT_EQ(unit.defaultShield, 0);
    EXPECT_EQ(unit.shield, 0);
    Run(2);
    EXPECT_EQ(unit.shield, 0);
}

TEST_F(UnitDamageTest, HitStartsItsEffects) {
    Unit& unit = MakeUnit();
    AttackInstance attack = Hit(0, 1);
    attack.stunned = attack.slowed = attack.dotted = true;
    attack.stun = Stun(1, 2);
    attack.slow = Slow(0.3f, 2);
    attack.dot = Dot(2, 1, 4);
    unit.ApplyEffect(attack);
    EXPECT_TRUE(unit.stunned);
    EXPECT_EQ(unit.stunDuration, 2);
    EXPECT_EQ(unit.slowMultiplier, 0.3f);
    // Just past the 2 s of all three effects. The hit takes 1 and the dot ticks at 1 s and 2 s for
    // 4 each: 100 - 1 - 8 = 91.
    Run(2.1);
    EXPECT_FLOAT_EQ(unit.HP, 91);
    EXPECT_FALSE(unit.stunned);
    EXPECT_EQ(unit.slowMultiplier, 1);
}

// The newer stun wins even when it is shorter: 2 s are left of the first, and ApplyStun(1) cuts
// that to 1. The checks at 0.9 s and 1.1 s after it lie on either side of the new end.
TEST_F(UnitDamageTest, NewStunReplacesWhatIsLeft) {
    Unit& unit = MakeUnit();
    unit.ApplyStun(3);
    Run(1);
    EXPECT_NEAR(unit.stunDuration, 2, kFrame);
    unit.ApplyStun(1);
    EXPECT_EQ(unit.stunDuration, 1);
    Run(0.9);
    EXPECT_TRUE(unit.stunned);
    Run(0.2);
    EXPECT_FALSE(unit.stunned);
}

TEST_F(UnitDamageTest, OnlyOneStunRoutineRuns) {
    Unit& unit = MakeUnit();
    unit.ApplyStun(3);
    // If this call started a second routine, both would count the same duration down, and after 1
    // s only 1 s would be left instead of 2.
    unit.ApplyStun(3);
    Run(1);
    EXPECT_NEAR(unit.stunDuration, 2, kFrame);
}

TEST_F(UnitDamageTest, StunFollowsTheGameSpeed) {
    Unit& unit = MakeUnit();
    unit.ApplyStun(1);
    Time::SetTimeScale(0.5f);
    // The stun loses 0.4 s of game time, from 1 to 0.6. Counting unscaled frame time would leave
    // 0.2.
    engine.RunFor(0.4, kFrame);  // 0.4 s of game time: 0.8 s of frames
    Time::SetTimeScale(1);
    EXPECT_NEAR(unit.stunDuration, 0.6, kFrame);
}

// The value is a speed multiplier, so the smaller one is the stronger slow: 0.5 rules until it
// ends at 3 s, then 0.8 until 5 s, then full speed. The samples are taken 0.1 s on either side of
// each end.
TEST_F(UnitDamageTest, StrongestSlowAppliesAndEachExpiresOnItsOwn) {
    Unit& unit = MakeUnit();
    unit.ApplySlow(Slow(0.5f, 3));
    unit.ApplySlow(Slow(0.8f, 5));
    struct Sample {
        double until;
        float multiplier;
    };
    double now = 0;
    for (const Sample& s :
         {Sample{0.1, 0.5f}, Sample{2.9, 0.5f}, Sample{3.1, 0.8f}, Sample{4.9, 0.8f}, Sample{5.1, 1.0f}}) {
        // The samples hold times since the start, so each run covers just the gap from the
        // previous one, such as 2.9 - 0.1 = 2.8 s.
        Run(s.until - now);
        now = s.until;
        SCOPED_TRACE(now);
        EXPECT_EQ(unit.slowMultiplier, s.multiplier);
    }
    EXPECT_TRUE(unit.slowEffectList.empty());
}

struct MultiplierCase {
    const char* name;
    std::vector<float> slows;
    float expected;
};

// Fills the effect list directly and calls the recalculation, so no timers take part. The result
// always lies between 0 and 1: 1.5 is cut to 1 so that a slow cannot speed a unit up, and -0.5 is
// raised to 0 so that it cannot move backwards.
TEST_F(UnitDamageTest, SlowMultiplierIsTheSmallestNeverBelow0) {
    const MultiplierCase cases[] = {
        {"no slow", {}, 1},
        {"one slow", {0.7f}, 0.7f},
        {"the smallest wins", {0.7f, 0.2f, 0.9f}, 0.2f},
        {"above 1 does not speed up", {1.5f}, 1},
        {"negative is raised to 0", {-0.5f}, 0},
    };
    Unit& unit = MakeUnit();
    for (const MultiplierCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one unit, so a slow from the row before must not take part in this one.
        unit.slowEffectList.clear();
        for (float s : c.slows) unit.slowEffectList.push_back(Slow(s, 1));
        unit.ResetSlowMultiplier();
        EXPECT_EQ(unit.slowMultiplier, c.expected);
    }
    unit.ResetSlow();
    EXPECT_TRUE(unit.slowEffectList.empty());
    EXPECT_EQ(unit.slowMultiplier, 1);
}

// The number of ticks is the whole part of duration / interval, so 2.5 / 1 gives 2 ticks. In
// float, 0.3 / 0.1 comes out just under 3 and still has to give 3 ticks, so plain truncation would
// lose the last one.
TEST_F(UnitDamageTest, DotTicksEveryIntervalStartingOneIntervalAfterTheHit) {
    struct Case {
        const char* name;
        Dot dot;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {"duration 3, interval 1", Dot(3, 1, 2), {1, 2, 3}},
        {"duration 2.5, interval 1: the whole part", Dot(2.5f, 1, 2), {1, 2}},
        {"decimals that divide to just under 3", Dot(0.3f, 0.1f, 2), {0.1, 0.2, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        damagedAt.clear();
        Unit& unit = MakeUnit();
        const double start = Time::GameTime();
        unit.ApplyDot(c.dot);
        // Longer than the longest case, so a surplus tick would be counted as well.
        Run(4);
        // An ASSERT, because the loop below indexes both lists by the same position.
        ASSERT_EQ(damagedAt.size(), c.ticks.size());
        // Damage can only land on a frame, so a tick may come slightly later than its exact time.
        for (size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(damagedAt[i] - start, c.ticks[i], 1.5 * kFrame);
        EXPECT_FLOAT_EQ(unit.HP, 100 - 2.0f * static_cast<float>(c.ticks.size()));
    }
}

TEST_F(UnitDamageTest, DotsStackWithoutRefreshing) {
    Unit& unit = MakeUnit();
    unit.ApplyDot(Dot(2, 1, 3));
    Run(0.5);
    // The first dot ticks at 1 s and 2 s and this one at 1.5 s and 2.5 s. All four land for 3
    // each, which leaves 100 - 12 = 88; a refresh would have changed the times or the count.
    unit.ApplyDot(Dot(2, 1, 3));
    Run(3);
    EXPECT_EQ(damagedAt.size(), 4u);
    EXPECT_FLOAT_EQ(unit.HP, 88);
}

TEST_F(UnitDamageTest, DotIgnoresTheShieldAndKills) {
    Unit& unit = MakeUnit([](Unit& u) { u.defaultShield = 50; });
    unit.HP = 5;
    unit.ApplyDot(Dot(5, 1, 3));
    // The unit is removed when it dies, after which the plain reference must not be used. The Ref
    // turns false instead, so it is what the test asks afterwards.
    const Ref<Unit> ref = &unit;
    Run(1.5);
    EXPECT_EQ(unit.HP, 2);
    EXPECT_EQ(unit.shield, 50);
    // The second tick takes 2 - 3 = -1 and kills, so the three ticks left of the dot raise no more
    // events.
    Run(3.5);
    EXPECT_FALSE(ref) << "destroyed at the second tick: a unit no pool knows is removed";
    EXPECT_EQ(damagedAt.size(), 2u);
}

TEST_F(UnitDamageTest, DotStopsOnceTheUnitIsDestroyedOtherwise) {
    Unit& unit = MakeUnit();
    unit.ApplyDot(Dot(5, 1, 3));
    Run(1.5);
    // Falls between the first and second tick, so exactly one damage event is expected in all.
    unit.destroyed = true;
    Run(4);
    EXPECT_EQ(damagedAt.size(), 1u);
}

// An interval of 0 or less gives no usable tick count, so the dot is dropped with a single log
// line that names the unit and the field.
TEST_F(UnitDamageTest, DotWithoutAPositiveIntervalIsRefusedAtRunTime) {
    Unit& unit = MakeUnit([](Unit& u) { u.unitName = "Runner"; });
    for (float interval : {0.0f, -1.0f}) {
        SCOPED_TRACE(interval);
        log.Clear();
        unit.ApplyDot(Dot(3, interval, 5));
        Run(1);
        EXPECT_EQ(unit.HP, 100);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_NE(log.Lines()[0].find("Runner"), std::string::npos);
        EXPECT_NE(log.Lines()[0].find("interval"), std::string::npos);
    }
}

// The same rule applied when content is loaded: a bad stat block is refused with an error that
// names the file and the field.
TEST_F(UnitDamageTest, StatBlockWithAZeroDotIntervalIsRefusedWhenContentLoads) {
    const test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path& root = scratch.Path();
    std::filesystem::create_directories(root / "DB_Citadel");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadRecord reads it.
    std::ofstream(root / "DB_Citadel" / "DotStat.json") << R"({ "dot": { "duration": 3, "interval": 0, "value": 2 } })";
    // The content root is shared by the whole process, so it is saved here and put back straight
    // after the load.
    const std::filesystem::path savedRoot = Content::Root();
    Content::SetRoot(root);
    UnitStat stat;
    const std::string error = Content::LoadRecord("DB_Citadel/DotStat", stat);
    Content::SetRoot(savedRoot);
    EXPECT_NE(error.find("DotStat.json"), std::string::npos) << error;
    EXPECT_NE(error.find("dot.interval"), std::string::npos) << error;
    EXPECT_EQ(stat.dot.interval, 0);
    // The interval is 0 both in the file and in an untouched block, so it proves little alone. The
    // duration is 3 in the file, and finding 0 here shows that nothing was copied.
    EXPECT_EQ(stat.dot.duration, 0) << "a refused file changes nothing";
}

TEST_F(UnitDamageTest, DirectDamageIgnoresTheShieldAndKillsAtOnce) {
    Unit& unit = MakeUnit([](Unit& u) {
        u.defaultShield = 50;
        u.HPStaggerDuration = 6;
        u.shieldStaggerDuration = 3;
    });
    unit.ApplyDamage(40);
    EXPECT_EQ(unit.HP, 60);
    EXPECT_EQ(unit.shield, 50);
    EXPECT_EQ(unit.currentHPStagger, 6);
    EXPECT_EQ(unit.currentShieldStagger, 3);
    EXPECT_FALSE(unit.IsDestroyed());
    // Takes exactly what is left, 60 - 60 = 0, so reaching 0 already counts as a kill.
    unit.ApplyDamage(60);
    EXPECT_TRUE(unit.IsDestroyed());
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[1].msg, "60");
    EXPECT_EQ(damagedAt.size(), 2u);
}

TEST_F(UnitDamageTest, DamageHPHasNoKillTest) {
    Unit& unit = MakeUnit();
    // DamageHP only subtracts: 100 - 150 = -50, and the unit stays in play. Code that needs the
    // kill test has to go through ApplyDamage or ApplyEffect.
    unit.DamageHP(150);
    EXPECT_EQ(unit.HP, -50);
    EXPECT_FALSE(unit.IsDestroyed());
}

// The result is held between 0 and full: 90 + 30 stops at 100, and a negative heal of 30 on 10
// stops at 0. Four overlays are expected, so healing an already full unit still shows its number.
TEST_F(UnitDamageTest, HealingIsCappedAtFullHitPoints) {
    struct Case {
        float start;
        float heal;
        float expected;
    };
    Unit& unit = MakeUnit();
    for (const Case& c : {Case{50, 30, 80}, Case{90, 30, 100}, Case{100, 5, 100}, Case{10, -30, 0}}) {
        SCOPED_TRACE(c.start + c.heal);
        unit.HP = c.start;
        unit.RestoreHP(c.heal);
        EXPECT_EQ(unit.HP, c.expected);
    }
    ASSERT_EQ(overlays.size(), 4u);
    EXPECT_EQ(overlays[0].msg, "30");
    EXPECT_EQ(overlays[0].color, kGreen);
    EXPECT_TRUE(damagedAt.empty());
}

// Fixed steps of 0.5 s: each call is one step.
class RegenerationTest : public UnitDamageTest {
protected:
    void SetUp() override {
        // Must come first: the base sets the fixed step to one frame, and the next line replaces
        // it with 0.5 s.
        UnitDamageTest::SetUp();
        Time::SetFixedDeltaTime(0.5f);
    }
};

TEST_F(RegenerationTest, HitPointsWaitForTheStaggerAndStopAtFull) {
    Unit& unit = MakeUnit([](Unit& u) { u.HPRegenRate = 4; });
    unit.HP = 90;
    unit.currentHPStagger = 1;
    // The first two steps use up the 1 s stagger. After that each step adds 4 * 0.5 = 2, so 90
    // reaches 100 in five steps, and the last step shows that it goes no higher.
    const float expected[] = {90, 90, 92, 94, 96, 98, 100, 100};
    for (float hp : expected) {
        unit.FixedUpdate();
        EXPECT_FLOAT_EQ(unit.HP, hp);
    }
    EXPECT_FLOAT_EQ(unit.currentHPStagger, 1 - 0.5f * 8) << "the stagger keeps falling below 0";
}

TEST_F(RegenerationTest, SupportRegenerationIgnoresTheStagger) {
    Unit& unit = MakeUnit();
    unit.HP = 50;
    unit.currentHPStagger = 10;
    // A supporter's regeneration adds 6 * 0.5 = 3 per step although 10 s of stagger are left. The
    // large negative value below would take 100 in one step and stops at 0.
    unit.regenHPBuff = 6;
    unit.FixedUpdate();
    EXPECT_FLOAT_EQ(unit.HP, 53);
    unit.regenHPBuff = -200;
    unit.FixedUpdate();
    EXPECT_EQ(unit.HP, 0);
}

TEST_F(RegenerationTest, ShieldRegeneratesAfterItsStaggerUpToFull) {
    Unit& unit = MakeUnit([](Unit& u) {
        u.defaultShield = 10;
        u.shieldRegenRate = 6;
    });
    unit.shield = 2;
    unit.currentShieldStagger = 0.5f;
    // One step waits for the 0.5 s stagger, then each adds 6 * 0.5 = 3: 2, 5, 8, and 11 is cut to
    // the full shield of 10.
    const float expected[] = {2, 5, 8, 10};
    for (float shield : expected) {
        unit.FixedUpdate();
        EXPECT_FLOAT_EQ(unit.shield, shield);
    }
}

// The shield grows only up to its default, which is 0 here, so a regeneration rate alone never
// creates one.
TEST_F(RegenerationTest, NoShieldNoShieldRegeneration) {
    Unit& unit = MakeUnit([](Unit& u) { u.shieldRegenRate = 6; });
    unit.FixedUpdate();
    EXPECT_EQ(unit.shield, 0);
}

TEST_F(RegenerationTest, RunsInTheEnginePhysicsStepEvenWhenStunnedOrDestroyed) {
    Unit& unit = MakeUnit([](Unit& u) { u.HPRegenRate = 1; });
    unit.HP = 10;
    unit.ApplyStun(100);
    unit.destroyed = true;
    // Two seconds in frames of 0.5 s make four physics steps of 0.5 each, so 10 becomes 12.
    engine.RunFor(2, 0.5f);
    EXPECT_FLOAT_EQ(unit.HP, 12);
}

// Destruction returns a pooled unit after its delay, with the effect spawned at the aim point.
class DestructionTest : public UnitDamageTest {
protected:
    // Builds a creep and a blast template under a holder of their own. The aim point sits 1 above
    // the creep, so a copy spawned at (3, 0, 0) should show its blast at (3, 1, 0), which tells
    // the aim point from the unit's own position.
    void SetUp() override {
        UnitDamageTest::SetUp();
        GameObject& effect = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Blast"));
        effectTemplate = &effect;
        unitTemplate = &library->GetTransform().AdoptChild(std::make_unique<GameObject>("Creep"));
        Unit& unit = unitTemplate->AddComponent<Unit>();
        unit.stats.emplace_back();
        unit.destroyedEffObj = &effect;
        unit.destroyEffDuration = 1;
        GameObject& aim = GameObject::Create("Aim", &unitTemplate->GetTransform());
        aim.GetTransform().SetLocalPosition({0, 1, 0});
        unit.targetPoint = &aim;
    }

    // Calls Init after each spawn, so a copy that comes back from the pool starts a new life
    // instead of keeping the state it was returned with.
    Unit& Spawn() {
        GameObject* spawned = ObjectPoolManager::Spawn(unitTemplate, {3, 0, 0}, glm::quat(1, 0, 0, 0));
        Unit& unit = *spawned->GetComponent<Unit>();
        unit.Init();
        return unit;
    }
    // Finds the first live copy of the blast, or null when its pool does not exist yet or holds no
    // live copy.
    GameObject* Effect() const {
        const int id = ObjectPoolManager::GetPoolID(effectTemplate);
        if (id < 0) return nullptr;
        const Pool& pool = ObjectPoolManager::instance->poolList.at(static_cast<size_t>(id));
        for (const Ref<GameObject>& obj : pool.activeList)
            if (obj) return obj.Get();
        return nullptr;
    }

    // Owns both templates; the raw pointers below are valid only as long as this holder lives.
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject* unitTemplate = nullptr;
    GameObject* effectTemplate = nullptr;
};

TEST_F(DestructionTest, ObjectGoesBackToThePoolAfterTheDelay) {
    ObjectPoolManager::New(unitTemplate, 1);
    Unit& unit = Spawn();
    // The first tick would fall at 1 s, inside the 2 s delay, while the object is still active.
    // That no damage event arrives shows that destruction ends the dot, not the return to the
    // pool.
    unit.ApplyDot(Dot(10, 1, 1));
    unit.Destroyed(2);
    EXPECT_TRUE(unit.IsDestroyed());
    Run(1.9);
    EXPECT_TRUE(unit.GetGameObject().IsActiveSelf());
    Run(0.2);
    EXPECT_FALSE(unit.GetGameObject().IsActiveSelf());
    EXPECT_EQ(damagedAt.size(), 0u) << "the destroyed unit's dot stopped";
    EXPECT_EQ(&Spawn(), &unit) << "the next spawn reuses it";
}

TEST_F(DestructionTest, EffectAppearsAtTheAimPointAndRemovesItself) {
    ObjectPoolManager::New(unitTemplate, 1);
    Unit& unit = Spawn();
    unit.Destroyed(0);
    // Looked up before any frame runs: the blast is spawned by the Destroyed call itself.
    GameObject* effect = Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().GetPosition(), glm::vec3(3, 1, 0));
    Run(1.1);
    EXPECT_FALSE(effect->IsActiveSelf());
}

TEST_F(DestructionTest, EffectStaysWithoutAutoDestroy) {
    // Changed on the template before the pool is filled, so that the pooled copy carries the
    // setting.
    unitTemplate->GetComponent<Unit>()->autoDestroyEff = false;
    ObjectPoolManager::New(unitTemplate, 1);
    Unit& unit = Spawn();
    unit.Destroyed(0);
    GameObject* effect = Effect();
    ASSERT_NE(effect, nullptr);
    Run(3);
    EXPECT_TRUE(effect->IsActiveSelf());
}

TEST_F(DestructionTest, LevelEffectSpawnsAtTheUnit) {
    ObjectPoolManager::New(unitTemplate, 1);
    Unit& unit = Spawn();
    unit.stats[0].effectObject = unit.destroyedEffObj;
    unit.stats[0].effectDuration = 0.5f;
    unit.SpawnEffectObject();
    GameObject* effect = Effect();
    ASSERT_NE(effect, nullptr);
    // The level effect uses the unit's own position, unlike the destruction effect, which uses the
    // aim point 1 higher.
    EXPECT_EQ(effect->GetTransform().GetPosition(), glm::vec3(3, 0, 0));
    Run(0.6);
    EXPECT_FALSE(effect->IsActiveSelf());
}

TEST_F(DestructionTest, UnitWithoutEffectsIsStillReturned) {
    unitTemplate->GetComponent<Unit>()->destroyedEffObj = nullptr;
    ObjectPoolManager::New(unitTemplate, 1);
    Unit& unit = Spawn();
    // The unit has neither a level effect nor a destruction effect. Both are skipped without a log
    // line, and the unit still goes back to the pool.
    unit.SpawnEffectObject();
    unit.Destroyed(0);
    Run(0.1);
    EXPECT_FALSE(unit.GetGameObject().IsActiveSelf());
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(DestructionTest, SupportUnitTakesItsBuffBackWhenDestroyed) {
    for (bool supporting : {true, false}) {
        SCOPED_TRACE(supporting);
        Unit& support = MakeUnit([](Unit& u) { u.stats[0].buff.damageBuff = 0.5f; });
        Unit& buffed = MakeUnit();
        // Sets up by hand what a support routine would leave behind: the record handed out, the
        // unit holding it and the list entry. UnBuff matches by identity, so the unit must get
        // this same record for it to be taken back.
        support.handedBuff = support.GetBuff();
        buffed.Buff(support.handedBuff);
        support.buffedUnit = {&buffed};
        // Destruction takes buffs back only while this flag is set. With it off, the other unit
        // keeps its 0.5.
        support.supportRoutineRunning = supporting;
        support.Destroyed(0);
        EXPECT_EQ(buffed.activeBuffList.empty(), supporting);
        EXPECT_EQ(buffed.damageBuffMul, supporting ? 0 : 0.5f);
    }
}

// A unit whose model carries an animator with a clip for every hook.
class UnitAnimationHookTest : public UnitDamageTest {
protected:
    UnitAnimation& Animate(Unit& unit) {
        GameObject& model = GameObject::Create("Model", &unit.GetTransform());
        UnitAnimation& animation = unit.GetGameObject().AddComponent<UnitAnimation>();
        animation.animator = model.AddComponent<Animator>();
        animation.clipHit = {"Hit", 0.2f};
        animation.clipDestroyed = {"Die", 1.5f};
        animation.clipDestination = {"Escape", 2.5f};
        animation.clipAttack = {"Shoot", 0.4f};
        animation.clipAttack2 = {"ShootLeft", 0.6f};
        animation.clipSpawn = {"Rise", 0.5f};
        animation.clipConstruct = {"Build", 1};
        animation.clipDeconstruct = {"Sell", 1};
        animation.attackDelay = 0.3f;
        // The unit is already active, so the animation is registered by hand and the tests need
        // not step a frame first.
        unit.SetUnitAnimation(&animation);
        return animation;
    }
};

TEST_F(UnitAnimationHookTest, WithoutAnimationNothingPlaysAndTimingsAre0) {
    Unit& unit = MakeUnit();
    unit.PlayAnimMove(2);
    unit.PlayAnimSpawn();
    unit.PlayAnimHit();
    unit.PlayAnimConstruct();
    unit.PlayAnimDeconstruct();
    EXPECT_EQ(unit.PlayAnimDestroyed(), 0);
    EXPECT_EQ(unit.PlayAnimDestination(), 0);
    EXPECT_EQ(unit.PlayAnimAttack(), 0);
    // A hit asks for the hit animation too, and must get through without one and without logging.
    unit.ApplyEffect(Hit(0, 1));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(UnitAnimationHookTest, HooksForwardToTheAnimation) {
    Unit& unit = MakeUnit();
    UnitAnimation& animation = Animate(unit);
    Animator& animator = *animation.animator;
    EXPECT_EQ(unit.uAnimation.Get(), &animation);
    unit.PlayAnimMove(2.5f);
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    // These hooks return nothing, so the trigger is the only sign that the right one was
    // forwarded.
    struct Trigger {
        void (Unit::*hook)();
        const char* name;
    };
    for (const Trigger& t :
         {Trigger{&Unit::PlayAnimSpawn, "Spawn"}, Trigger{&Unit::PlayAnimHit, "Hit"},
          Trigger{&Unit::PlayAnimConstruct, "Construct"}, Trigger{&Unit::PlayAnimDeconstruct, "Deconstruct"}}) {
        SCOPED_TRACE(t.name);
        (unit.*t.hook)();
        EXPECT_TRUE(animator.IsTriggerSet(t.name));
    }
    EXPECT_EQ(unit.PlayAnimDestroyed(), 1.5f);
    EXPECT_TRUE(animator.GetBool("Destroyed"));
    EXPECT_EQ(unit.PlayAnimDestination(), 2.5f);
    EXPECT_TRUE(animator.GetBool("Destination"));
}

// Both sides return the same delay of 0.3, so only the trigger shows which attack was picked:
// Attack when flipped, Attack2 otherwise.
TEST_F(UnitAnimationHookTest, TurretFacingPicksTheAttackAnimation) {
    Unit& unit = MakeUnit();
    Animator& animator = *Animate(unit).animator;
    unit.SetFlip(true);
    EXPECT_EQ(unit.PlayAnimAttack(), 0.3f);
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack2"));
    // Clears the first attack's trigger; left set, it would make the last check fail whatever the
    // second attack did.
    animator.ResetTrigger("Attack");
    unit.SetFlip(false);
    EXPECT_EQ(unit.PlayAnimAttack(), 0.3f);
    EXPECT_TRUE(animator.IsTriggerSet("Attack2"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
}

TEST_F(UnitAnimationHookTest, HitsAndDirectDamagePlayTheHitAnimation) {
    Unit& unit = MakeUnit();
    Animator& animator = *Animate(unit).animator;
    AttackInstance missed = Hit(0, 1);
    missed.missed = true;
    struct Case {
        const char* name;
        std::function<void()> act;
        bool plays;
    };
    const Case cases[] = {
        {"hit", [&] { unit.ApplyEffect(Hit(0, 1)); }, true},
        {"direct damage", [&] { unit.DamageHP(1); }, true},
        {"miss", [&] { unit.ApplyEffect(missed); }, false},
        {"healing", [&] { unit.RestoreHP(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs here to use the trigger up, so one set by an earlier case would make the
        // miss and healing cases look as if they had played.
        animator.ResetTrigger("Hit");
        c.act();
        EXPECT_EQ(animator.IsTriggerSet("Hit"), c.plays);
    }
}

}  // namespace
}  // namespace citadel
