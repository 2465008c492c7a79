#pragma once

#include <cstdint>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// What a support unit grants the units around it. The fractions follow the Mul / Mod rule: `damageBuff` and
// `rangeBuff` add to their multipliers, `cooldownBuff` subtracts from the cooldown's, the three chances add
// directly; `regenHP` is hit points per second.
class Buff {
public:
    int32_t effectID = 0;  // the source of the buff; copied, never interpreted
    float damageBuff = 0;
    float cooldownBuff = 0;
    float rangeBuff = 0;
    float criticalBuff = 0;
    float hitBuff = 0;
    float dodgeBuff = 0;
    float regenHP = 0;

    Buff Clone() const { return *this; }

    void Fields(FieldVisitor& visitor) {
        visitor.Field("effectID", effectID);
        visitor.Field("damageBuff", damageBuff);
        visitor.Field("cooldownBuff", cooldownBuff);
        visitor.Field("rangeBuff", rangeBuff);
        visitor.Field("criticalBuff", criticalBuff);
        visitor.Field("hitBuff", hitBuff);
        visitor.Field("dodgeBuff", dodgeBuff);
        visitor.Field("regenHP", regenHP);
    }
};

}  // namespace citadel
