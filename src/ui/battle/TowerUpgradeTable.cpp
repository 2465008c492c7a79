/*
 * Holds the numbers behind the permanent tower upgrades and writes them into towers. Small
 * builders expand base values and level factors into one row of four values per level, and
 * BuildUpgrades lists the results once as a shared table. Apply picks the row for a level and
 * passes each value to Set, which maps the stat to its field. No two entries write the same stat
 * of the same line, so one upgrade does not overwrite another's result.
 */
#include "ui/battle/TowerUpgradeTable.h"

#include <cmath>

#include "battle/field/UnitTower.h"
#include "ui/battle/UIBuildButton.h"

namespace citadel {

namespace {

using _Stat = TowerUpgradeTable::_Stat;
using LineValues = TowerUpgradeTable::LineValues;
using Write = TowerUpgradeTable::Write;
using Upgrade = TowerUpgradeTable::Upgrade;

// First database entry of each line.
constexpr int kGoldMine = 0;
// Lines start kLineSize entries apart, so the gun line takes entries 4 to 7 and the next line
// starts at 8.
constexpr int kGun = 4;
constexpr int kSlow = 8;
constexpr int kMissile = 12;
constexpr int kFire = 16;
constexpr int kLaser = 20;
constexpr int kTree = 24;

// Level factors of the range and damage upgrades.
const std::vector<float> kShortRange{1, 1.07f, 1.13f, 1.2f, 1.3f};
// Used by the laser and tree lines. At level 4 the first laser tower reaches 5 * 1.5 = 7.5, where
// the short factors would give 6.5.
const std::vector<float> kLongRange{1, 1.1f, 1.2f, 1.3f, 1.5f};
// Each factor list starts with 1, so level 0 writes the plain base values over whatever the tower
// had.
const std::vector<float> kDamage{1, 1.1f, 1.2f, 1.5f, 2};

// The same value for every tower of the line at each level.
Write Same(_Stat stat, const std::vector<float>& perLevel, int firstLevel = 0) {
    // `firstLevel` shifts the whole list: its first value belongs to that level, and levels below
    // it have no row.
    Write write{stat, firstLevel, {}};
    for (float value : perLevel) write.levels.push_back({value, value, value, value});
    return write;
}

// Each tower's base value times the level's factor, in single precision.
Write Scaled(_Stat stat, LineValues base, const std::vector<float>& factors) {
    Write write{stat, 0, {}};
    for (float factor : factors) {
        // One row per factor, so the number of factors sets how many levels the upgrade has. Gun
        // range at level 1 is 4 * 1.07 = 4.28 for the first tower.
        LineValues& values = write.levels.emplace_back();
        for (int i = 0; i < TowerUpgradeTable::kLineSize; ++i) values[i] = base[i] * factor;
    }
    return write;
}

// Each tower's base value plus the level.
Write Added(_Stat stat, LineValues base, int levelCount) {
    Write write{stat, 0, {}};
    // Levels run from 0 to levelCount - 1. The gold mine's base {5, 6, 8, 10} with five levels
    // ends at {9, 10, 12, 14}.
    for (int level = 0; level < levelCount; ++level) {
        LineValues& values = write.levels.emplace_back();
        for (int i = 0; i < TowerUpgradeTable::kLineSize; ++i) values[i] = base[i] + static_cast<float>(level);
    }
    return write;
}

// Minimum and maximum are two separate writes that share the same factors, so the spread grows
// with the level while min stays below max. The first gun tower goes from 6-8 at level 0 to 12-16
// at level 4.
std::vector<Write> Damage(LineValues baseMin, LineValues baseMax) {
    return {Scaled(_Stat::DamageMin, baseMin, kDamage), Scaled(_Stat::DamageMax, baseMax, kDamage)};
}

std::vector<Upgrade> BuildUpgrades() {
    using B = UIBuildButton;
    // Shared by the fire, laser and tree lines; a change here moves the critical chance of all
    // three. The gun and missile lines have lists of their own.
    const std::vector<float> crit{0, 0.02f, 0.06f, 0.12f, 0.2f};
    return {
        {"GoldMine", &B::GoldMine, kGoldMine, {Added(_Stat::ResourceGain, {5, 6, 8, 10}, 5)}},
        {"GoldCooldown", &B::GoldCooldown, kGoldMine, {Same(_Stat::Cooldown, {20, 19, 18, 17, 15})}},
        {"GunRange", &B::GunRange, kGun, {Scaled(_Stat::Range, {4, 4.5f, 5.5f, 6}, kShortRange)}},
        {"GunDamage", &B::GunDamage, kGun, Damage({6, 12, 26, 56}, {8, 16, 30, 64})},
        {"GunCrit", &B::GunCrit, kGun, {Same(_Stat::CritChance, {0, 0.03f, 0.06f, 0.12f, 0.2f})}},
        {"GunMiniStun", &B::GunMiniStun, kGun, {Same(_Stat::StunChance, {0, 0.03f, 0.06f, 0.11f, 0.2f})}},
        {"SlowRange", &B::SlowRange, kSlow, {Scaled(_Stat::Range, {4, 4.5f, 5, 5.5f}, kShortRange)}},
        {"SlowCooldown", &B::SlowCooldown, kSlow, {Same(_Stat::Cooldown, {1, 0.9f, 0.8f, 0.7f, 0.5f})}},
        {"SlowDamage",
         &B::SlowDamage,
         kSlow,
         {Write{_Stat::SlowMultiplier,
                0,
                {{0.65f, 0.6f, 0.55f, 0.5f},
                 {0.61f, 0.57f, 0.53f, 0.47f},
                 {0.58f, 0.53f, 0.47f, 0.45f},
                 {0.53f, 0.49f, 0.45f, 0.41f},
                 {0.49f, 0.45f, 0.41f, 0.37f}}}}},
        {"SlowTime", &B::SlowTime, kSlow, {Same(_Stat::SlowDuration, {1, 1.2f, 1.4f, 1.6f, 2})}},
        // Sold at one level only; any other level keeps the radius the towers were authored with.
        {"SlowAoe", &B::SlowAoe, kSlow, {Same(_Stat::AoeRadius, {1}, 1)}},
        {"MissileRange", &B::MissileRange, kMissile, {Scaled(_Stat::Range, {5, 5.5f, 6, 6.5f}, kShortRange)}},
        {"MissileCooldown", &B::MissileCooldown, kMissile, {Same(_Stat::Cooldown, {1, 0.97f, 0.93f, 0.88f, 0.8f})}},
        {"MissileDamage", &B::MissileDamage, kMissile, Damage({7, 15, 32, 65}, {9, 17, 36, 72})},
        {"MissileCrift", &B::MissileCrift, kMissile, {Same(_Stat::CritChance, {0, 0.01f, 0.03f, 0.06f, 0.1f})}},
        {"MissileStun", &B::MissileStun, kMissile, {Same(_Stat::StunChance, {0, 0.02f, 0.06f, 0.09f, 0.15f})}},
        {"FireRange", &B::FireRange, kFire, {Scaled(_Stat::Range, {4, 4.5f, 5, 5.5f}, kShortRange)}},
        {"FireDamage", &B::FireDamage, kFire, Damage({5, 11, 22, 43}, {8, 14, 27, 49})},
        {"FireCrit", &B::FireCrit, kFire, {Same(_Stat::CritChance, crit)}},
        {"FireStun", &B::FireStun, kFire, {Same(_Stat::StunChance, {0.02f, 0.05f, 0.09f, 0.15f, 0.2f})}},
        {"LaserRange", &B::LaserRange, kLaser, {Scaled(_Stat::Range, {5, 5.5f, 6, 7}, kLongRange)}},
        {"LaserCooldown", &B::LaserCooldown, kLaser, {Same(_Stat::Cooldown, {1, 0.97f, 0.93f, 0.88f, 0.8f})}},
        {"LaserDamage", &B::LaserDamage, kLaser, Damage({25, 47, 90, 170}, {28, 55, 98, 185})},
        {"LaserCrit", &B::LaserCrit, kLaser, {Same(_Stat::CritChance, crit)}},
        // Six levels, and the strongest laser always a step ahead of the others.
        {"Laser1Kill",
         &B::Laser1Kill,
         kLaser,
         {Write{_Stat::InstantKillChance,
                0,
                {{0, 0, 0, 0.01f},
                 {0.01f, 0.01f, 0.01f, 0.02f},
                 {0.02f, 0.02f, 0.02f, 0.03f},
                 {0.03f, 0.03f, 0.03f, 0.04f},
                 {0.04f, 0.04f, 0.04f, 0.05f},
                 {0.05f, 0.05f, 0.05f, 0.06f}}}}},
        {"TreeRange", &B::TreeRange, kTree, {Scaled(_Stat::Range, {4.5f, 5, 5.5f, 6}, kLongRange)}},
        {"TreeDamage", &B::TreeDamage, kTree, Damage({15, 29, 63, 130}, {18, 33, 68, 138})},
        {"TreeCrit", &B::TreeCrit, kTree, {Same(_Stat::CritChance, crit)}},
        {"TreeStun", &B::TreeStun, kTree, {Same(_Stat::StunChance, {0, 0.02f, 0.06f, 0.09f, 0.12f})}},
    };
}

}  // namespace

const std::vector<Upgrade>& TowerUpgradeTable::Upgrades() {
    // Built on the first call and kept for the rest of the run, so references to its entries stay
    // valid.
    static const std::vector<Upgrade> upgrades = BuildUpgrades();
    return upgrades;
}

// An upgrade may hold several writes, as damage does, and each one looks up its own row. Values
// replace the old ones instead of adding to them, so a lower level applied later also takes full
// effect.
void TowerUpgradeTable::Apply(const Upgrade& upgrade, int level, std::span<UnitTower* const, kLineSize> line) {
    for (const Write& write : upgrade.writes) {
        const int index = level - write.firstLevel;
        // The slow tower's radius has one row and firstLevel 1: level 1 gives index 0 and is
        // written, level 0 gives -1 and level 2 gives 1, and both are skipped.
        if (index < 0 || index >= static_cast<int>(write.levels.size())) continue;
        const LineValues& values = write.levels[static_cast<size_t>(index)];
        for (int i = 0; i < kLineSize; ++i) {
            // A tower without any stat block is passed over like a missing one, because front() on
            // an empty list is undefined.
            UnitTower* tower = line[static_cast<size_t>(i)];
            if (tower != nullptr && !tower->stats.empty())
                Set(tower->stats.front(), write.stat, values[static_cast<size_t>(i)]);
        }
    }
}

// Only the named field changes; the rest of the stat block keeps its values. A new _Stat value
// needs a case here, or its writes do nothing.
void TowerUpgradeTable::Set(UnitStat& stat, _Stat field, float value) {
    switch (field) {
        case _Stat::ResourceGain:
            // A tower authored without gains gets one entry, for resource 0. Gains of further
            // resources are left alone.
            if (stat.rscGain.empty()) stat.rscGain.resize(1);
            // The table holds floats but the gain is a whole number, so it is rounded to the
            // nearest one instead of cut off.
            stat.rscGain.front() = static_cast<int32_t>(std::lround(value));
            break;
        case _Stat::Cooldown:
            stat.cooldown = value;
            break;
        case _Stat::Range:
            stat.range = value;
            break;
        case _Stat::DamageMin:
            stat.damageMin = value;
            break;
        case _Stat::DamageMax:
            stat.damageMax = value;
            break;
        case _Stat::CritChance:
            stat.crit.chance = value;
            break;
        case _Stat::StunChance:
            stat.stun.chance = value;
            break;
        case _Stat::SlowMultiplier:
            stat.slow.slowMultiplier = value;
            break;
        case _Stat::SlowDuration:
            stat.slow.duration = value;
            break;
        case _Stat::AoeRadius:
            stat.aoeRadius = value;
            break;
        case _Stat::InstantKillChance:
            stat.instantKill.chance = value;
            break;
    }
}

}  // namespace citadel
