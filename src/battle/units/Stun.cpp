/*
 * Decides by one random draw whether a stun takes effect.
 */
#include "battle/units/Stun.h"

#include "platform/engine/Random.h"

namespace citadel {

bool Stun::IsApplicable() const {
    if (duration <= 0) return false;
    return Random::Value() < chance;
}

}  // namespace citadel
