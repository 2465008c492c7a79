#pragma once

#include "battle/units/DAType.h"

namespace citadel {

// A kind of damage; its index in the damage table is what units name as their `damageType`.
class DamageType : public DAType {};

}  // namespace citadel
