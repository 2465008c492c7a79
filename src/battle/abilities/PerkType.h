/*
 * Numbers the kinds of perk and pairs each number with its name as text. The enumerators carry the
 * values, and an `EnumNames` overload hands out a table of strings laid out in the same order. A
 * value thus serves as the index of its own name, which holds only while both lists change
 * together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// What buying a perk does: unlock a tower, ability or weapon, give or raise life, resources or energy income, or
// add a bonus for all towers, abilities or weapons or for the ones it lists.
enum class _PerkType : int32_t {
    // Values run from 0 to 22 without a gap, which lets them index the name table; a value skipped
    // here would shift the later names.
    NewTower = 0,
    NewAbility = 1,
    NewFPSWeapon = 2,
    GainLife = 3,
    LifeCap = 4,
    LifeRegen = 5,
    LifeWaveClearedBonus = 6,
    GainRsc = 7,
    RscRegen = 8,
    RscGain = 9,
    RscCreepKilledGain = 10,
    RscWaveClearedGain = 11,
    RscResourceTowerGain = 12,
    Tower = 13,
    TowerSpecific = 14,
    Ability = 15,
    AbilitySpecific = 16,
    FPSWeapon = 17,
    FPSWeaponSpecific = 18,
    EnergyRegen = 19,
    EnergyIncreaseCap = 20,
    EnergyCreepKilledBonus = 21,
    EnergyWaveClearedBonus = 22,
};

// The argument only selects the overload and its value is ignored. The table is static, so the
// returned span stays valid after the call.
inline std::span<const char* const> EnumNames(_PerkType) {
    // Position equals value: `RscGain` is 9 and its name is the tenth entry. The size is written
    // out, so a missing name would leave a null pointer at the end, while a surplus one would not
    // compile.
    static constexpr std::array<const char*, 23> names{"NewTower",
                                                       "NewAbility",
                                                       "NewFPSWeapon",
                                                       "GainLife",
                                                       "LifeCap",
                                                       "LifeRegen",
                                                       "LifeWaveClearedBonus",
                                                       "GainRsc",
                                                       "RscRegen",
                                                       "RscGain",
                                                       "RscCreepKilledGain",
                                                       "RscWaveClearedGain",
                                                       "RscResourceTowerGain",
                                                       "Tower",
                                                       "TowerSpecific",
                                                       "Ability",
                                                       "AbilitySpecific",
                                                       "FPSWeapon",
                                                       "FPSWeaponSpecific",
                                                       "EnergyRegen",
                                                       "EnergyIncreaseCap",
                                                       "EnergyCreepKilledBonus",
                                                       "EnergyWaveClearedBonus"};
    return names;
}

}  // namespace citadel
