#pragma once

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// Chance of a critical hit and the factor it multiplies the damage by.
class Critical {
public:
    float chance = 0;
    float dmgMultiplier = 0;

    Critical Clone() const { return *this; }

    void Fields(FieldVisitor& visitor) {
        visitor.Field("chance", chance, FieldRange::Between(0, 1));
        visitor.Field("dmgMultiplier", dmgMultiplier, FieldRange::AtLeast(0));
    }
};

}  // namespace citadel
