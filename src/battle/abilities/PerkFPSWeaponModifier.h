#pragma once

#include <cstdint>

#include "battle/abilities/PerkTowerModifier.h"
#include "battle/units/UnitStat.h"

namespace citadel {

class Perk;

// The summed stat bonuses of the purchased perks for one first-person weapon (or, as the global modifier, for all).
class PerkFPSWeaponModifier {
public:
    int32_t prefabID = -1;
    UnitStat stats = PerkTowerModifier::ZeroStats();

    void Add(const Perk& perk);
};

}  // namespace citadel
