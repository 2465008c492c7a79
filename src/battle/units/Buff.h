#pragma once

#include <cstdint>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// What a support unit grants the units around it. The fractions follow the Mul / Mod rule: `damageBuff` and
// `rangeBuff` add to their multipliers, `cooldownBuff` subtracts from the cooldown's, the three chances add
// directly; `regenHP` is hit points per second.
//
// A unit holds a support's buff once however often it is handed over, and gives it back by naming it again, so
// a record needs an identity its values cannot give (two supports may grant the same numbers). Copies stand
// for the record they were copied from; a new record, a `Clone` or a `Renew`ed one stands for itself alone.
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

    Buff Clone() const {
        Buff copy = *this;
        copy.Renew();
        return copy;
    }
    bool IsSameRecord(const Buff& other) const { return record == other.record; }
    // Copies of a template share its records; a unit that hands its records out renews them first.
    void Renew() { record = NextRecord(); }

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

private:
    static uint64_t NextRecord() {
        static uint64_t last = 0;
        return ++last;
    }

    uint64_t record = NextRecord();  // not authored: loading fills the values of a record, not its identity
};

}  // namespace citadel
