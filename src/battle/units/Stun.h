#pragma once

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// A stun dealt on hit: with `chance` the target stops for `duration` seconds.
class Stun {
public:
    float chance = 0;
    float duration = 0;

    explicit Stun(float c = 0, float dur = 0) : chance(c), duration(dur) {}

    Stun Clone() const { return *this; }
    bool IsValid() const { return duration > 0 && chance > 0; }
    // Draws from the game's random source only when the stun could last at all.
    bool IsApplicable() const;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("chance", chance, FieldRange::Between(0, 1));
        visitor.Field("duration", duration, FieldRange::AtLeast(0));
    }
};

}  // namespace citadel
