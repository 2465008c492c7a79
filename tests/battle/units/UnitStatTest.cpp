/*
 * Pins down the values a fresh stat block holds and what Clone carries over. A clone gets its own
 * copies of numbers, effects and lists and points to the same shoot object, but it loses the
 * effect object and the custom description flag, while the description text stays.
 */
#include "battle/units/UnitStat.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

TEST(UnitStat, NewBlockHoldsTheAuthoringDefaults) {
    const UnitStat stat;
    EXPECT_FLOAT_EQ(stat.slow.slowMultiplier, 0) << "a block's slow is made with the constructor";
    EXPECT_FLOAT_EQ(stat.instantKill.HPThreshold, 0);
    // One valid effect among the three is enough to fail here, so a new block must start with none
    // of them in force.
    EXPECT_FALSE(stat.stun.IsValid() || stat.slow.IsValid() || stat.instantKill.IsValid());
    EXPECT_FALSE(stat.dot.GetTotalDamage() > 0) << "an unauthored dot deals nothing";
    EXPECT_FLOAT_EQ(Slow().slowMultiplier, 1) << "a content-made slow does not slow";
    EXPECT_FLOAT_EQ(InstantKill().HPThreshold, 0.3f);
}

TEST(UnitStat, CloneIsIndependentAndDropsTheLevelEffect) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject& shoot = GameObject::Create("Shoot");
    GameObject& effect = GameObject::Create("Effect");
    UnitStat original;
    original.damageMin = 7;
    original.stun = Stun(0.5f, 1);
    original.dot = Dot(2, 1, 3);
    original.buff.rangeBuff = 0.2f;
    original.crit.chance = 0.1f;
    original.cost = {10, 20};
    original.rscGain = {1};
    original.shootObject = &shoot;
    original.effectObject = &effect;
    original.useCustomDesp = true;
    original.desp = "Heavy";

    UnitStat clone = original.Clone();
    EXPECT_FLOAT_EQ(clone.damageMin, 7);
    EXPECT_FLOAT_EQ(clone.stun.chance, 0.5f);
    EXPECT_EQ(clone.cost, original.cost);
    EXPECT_EQ(clone.shootObject.Get(), &shoot);
    EXPECT_EQ(clone.desp, "Heavy");
    EXPECT_FALSE(clone.effectObject);
    EXPECT_FALSE(clone.useCustomDesp);

    // The writes go to the clone alone, then the original is read back. One list is changed in
    // place and the other grown, so a shared vector would show as 99 in place of 10, or as an
    // extra 5.
    clone.stun.chance = 1;
    clone.dot.value = 9;
    clone.buff.rangeBuff = 1;
    clone.crit.chance = 1;
    clone.cost[0] = 99;
    clone.rscGain.push_back(5);
    EXPECT_FLOAT_EQ(original.stun.chance, 0.5f);
    EXPECT_FLOAT_EQ(original.dot.value, 3);
    EXPECT_FLOAT_EQ(original.buff.rangeBuff, 0.2f);
    EXPECT_FLOAT_EQ(original.crit.chance, 0.1f);
    EXPECT_EQ(original.cost, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(original.rscGain, (std::vector<int32_t>{1}));
    EXPECT_EQ(original.effectObject.Get(), &effect);
}

}  // namespace
}  // namespace citadel
