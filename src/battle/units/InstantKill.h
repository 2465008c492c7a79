#pragma once

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// A chance to kill outright a target whose hit points have fallen to `HPThreshold` of full or below.
// `InstantKill()` is what content and lists make (threshold 0.3); `InstantKill(c, th)` is what code writes (a stat
// block's starts as `InstantKill(0, 0)`).
class InstantKill {
public:
    float chance = 0;
    float HPThreshold = 0.3f;  // fraction of full hit points

    InstantKill() = default;
    explicit InstantKill(float c, float th = 0) : chance(c), HPThreshold(th) {}

    InstantKill Clone() const { return *this; }
    bool IsValid() const { return HPThreshold > 0 && chance > 0; }
    // Draws from the game's random source only when the target is weak enough.
    bool IsApplicable(float HP, float fullHP) const;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("chance", chance, FieldRange::Between(0, 1));
        visitor.Field("HPThreshold", HPThreshold, FieldRange::Between(0, 1));
    }
};

}  // namespace citadel
