#pragma once

#include <cstdint>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// A slow dealt on hit: the target's move speed is scaled by `slowMultiplier` for `duration` seconds.
// Two ways to make one, with different multipliers: `Slow()` is what content and lists make (not slowed, 1);
// `Slow(s, dur)` is what code writes when it means a particular slow (a stat block's starts as `Slow(0, 0)`).
class Slow {
public:
    int32_t effectID = 0;  // the source of the slow; copied, never interpreted
    float duration = 0;
    float slowMultiplier = 1;

    Slow() = default;
    explicit Slow(float s, float dur = 0) : duration(dur), slowMultiplier(s) {}

    Slow Clone() const { return *this; }
    bool IsValid() const { return duration > 0 && slowMultiplier > 0; }

    void Fields(FieldVisitor& visitor) {
        visitor.Field("effectID", effectID);
        visitor.Field("duration", duration, FieldRange::AtLeast(0));
        visitor.Field("slowMultiplier", slowMultiplier, FieldRange::Between(0, 1));
    }
};

}  // namespace citadel
