#pragma once

#include <cstdint>

#include "battle/units/UnitStat.h"

namespace citadel {

class Perk;

// The summed bonuses of the purchased perks for one tower template (or, as the global modifier, for all).
class PerkTowerModifier {
public:
    int32_t prefabID = -1;
    float HP = 0;
    float HPRegen = 0;
    float HPStagger = 0;
    float shield = 0;
    float shieldRegen = 0;
    float shieldStagger = 0;
    float buildCost = 0;
    float upgradeCost = 0;
    UnitStat stats = ZeroStats();

    // Adds a bought perk's durability, price and stat bonuses.
    void Add(const Perk& perk);

    // A stat block whose every number is 0: a bonus that changes nothing.
    static UnitStat ZeroStats();
    // Adds every number a perk's stat block can raise: damage, cooldown, clip, reload, range, radius, hit, shield
    // break and pierce, and the critical, stun, slow, damage-over-time and instant-kill records.
    static void AddStats(UnitStat& sum, const UnitStat& bonus);
};

}  // namespace citadel
