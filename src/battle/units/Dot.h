#pragma once

#include <cstdint>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// Damage over time dealt on hit: `value` damage every `interval` seconds for `duration` seconds.
class Dot {
public:
    // The interval divides the duration into ticks, so content may not write 0 or anything shorter than this:
    // such a file is refused with the field named. A record that content leaves out keeps interval 0 and deals
    // nothing, as its total damage is not above 0.
    static constexpr float kMinInterval = 0.01f;

    int32_t effectID = 0;  // the source of the dot; copied, never interpreted
    float duration = 0;
    float interval = 0;
    float value = 0;

    explicit Dot(float dur = 0, float i = 0, float val = 0) : duration(dur), interval(i), value(val) {}

    Dot Clone() const { return *this; }
    float GetTotalDamage() const { return duration / interval * value; }

    void Fields(FieldVisitor& visitor) {
        visitor.Field("effectID", effectID);
        visitor.Field("duration", duration, FieldRange::AtLeast(0));
        visitor.Field("interval", interval, FieldRange::AtLeast(kMinInterval));
        visitor.Field("value", value, FieldRange::AtLeast(0));
    }
};

}  // namespace citadel
