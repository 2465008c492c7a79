#pragma once

#include <cstdint>

#include "battle/abilities/AbilityEffect.h"

namespace citadel {

class Perk;

// The bonuses of the purchased perks for one ability (or, as the global modifier, for all): the fractions taken
// off the cost and the cooldown, added to the radius, and the summed effect bonuses.
class PerkAbilityModifier {
public:
    int32_t abilityID = -1;
    float cost = 0;
    float cooldown = 0;
    float aoeRadius = 0;
    AbilityEffect effects;

    // The cost, cooldown and radius fractions are the latest perk's, not a sum; the effect bonuses add up, the
    // perk's effect duration lengthening the slow and the damage over time as well.
    void Add(const Perk& perk);
};

}  // namespace citadel
