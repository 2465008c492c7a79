#pragma once

#include "battle/units/Dot.h"
#include "battle/units/Slow.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

// What an ability does to the units it hits: damage, stun, slow and damage over time for creeps, buffs and healing
// for towers. Perks reuse the record as a bonus, where each number is added to the matching modifier.
class AbilityEffect {
public:
    float duration = 0;  // seconds of the stun and of the tower buffs
    float damageMin = 0;
    float damageMax = 0;
    float stunChance = 0;  // 0..1
    Slow slow{0, 0};
    Dot dot{0, 0, 0};
    float damageBuff = 0;  // fractions added to the towers' multipliers for `duration`
    float rangeBuff = 0;
    float cooldownBuff = 0;
    float HPGainMin = 0;
    float HPGainMax = 0;

    // The slow and the damage over time are values, so the copy shares nothing.
    AbilityEffect Clone() const { return *this; }

    void Fields(FieldVisitor& visitor) {
        const FieldRange nonNegative = FieldRange::AtLeast(0);
        visitor.Field("duration", duration, nonNegative);
        visitor.Field("damageMin", damageMin, nonNegative);
        visitor.Field("damageMax", damageMax, nonNegative);
        visitor.Field("stunChance", stunChance, FieldRange::Between(0, 1));
        visitor.Field("slow", slow);
        visitor.Field("dot", dot);
        visitor.Field("damageBuff", damageBuff, nonNegative);
        visitor.Field("rangeBuff", rangeBuff, nonNegative);
        visitor.Field("cooldownBuff", cooldownBuff, nonNegative);
        visitor.Field("HPGainMin", HPGainMin, nonNegative);
        visitor.Field("HPGainMax", HPGainMax, nonNegative);
    }
};

}  // namespace citadel
