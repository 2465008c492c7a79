// The shop's words for what an upgrade level does, one phrase per kind of stat, and no sold level without words.
#include <gtest/gtest.h>

#include "progression/ShopCatalog.h"
#include "progression/UpgradeEffect.h"

namespace citadel {
namespace {

struct EffectCase {
    const char* key;
    int level;
    const char* words;
};

const EffectCase effectCases[] = {
    {"GoldMine", 2, "Pays 7-12 gold a round"},
    {"GoldCooldown", 4, "A round every 15 s"},
    {"GunRange", 0, "Base range"},
    {"LaserRange", 4, "Range +50%"},
    {"MissileDamage", 3, "Damage +50%"},
    {"SlowCooldown", 1, "Fires every 0.9 s"},
    {"GunCrit", 4, "20% chance of a critical hit"},
    {"FireStun", 0, "2% chance to stun"},
    {"SlowDamage", 2, "Slows creeps to 58-45% of their speed"},
    {"SlowTime", 4, "Slows for 2 s"},
    {"SlowAoe", 1, "Slows every creep near the target (radius 1)"},
    {"Laser1Kill", 5, "5-6% chance to destroy a creep outright"},
    {"AtomTime", 4, "Ready again after 60 s"},
    {"AtomDamage", 2, "Deals 750 damage"},
    {"AtomAoeRange", 3, "Blast radius +30%"},
    {"SlowAoe", 0, "As built"},
    {"GunRange", 9, "As built"},  // a level no shop sells, as a restored save string may hold
    {"TreeStun", -1, "As built"},
};

TEST(UpgradeEffectTest, EachKindOfStatHasItsWords) {
    for (const EffectCase& c : effectCases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.level));
        EXPECT_EQ(UpgradeEffect::Describe(c.key, c.level), c.words);
    }
}

TEST(UpgradeEffectTest, EverySoldLevelSaysWhatItDoesAndTheNextBeyondTheLastDoesNot) {
    for (const ShopCatalog::Upgrade& upgrade : ShopCatalog::Upgrades()) {
        SCOPED_TRACE(upgrade.key);
        for (int level = 1; level <= upgrade.MaxLevel(); ++level)
            EXPECT_NE(UpgradeEffect::Describe(upgrade.key, level), "As built") << level;
        EXPECT_EQ(UpgradeEffect::Describe(upgrade.key, upgrade.MaxLevel() + 1), "As built");
    }
}

}  // namespace
}  // namespace citadel
