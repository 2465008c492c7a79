/*
 * Compares the remaining share of hit points first, then rolls the chance.
 */
#include "battle/units/InstantKill.h"

#include "platform/engine/Random.h"

namespace citadel {

bool InstantKill::IsApplicable(float HP, float fullHP) const {
    if (HP / fullHP > HPThreshold) return false;
    return Random::Value() < chance;
}

}  // namespace citadel
