#pragma once

#include <vector>

#include "battle/units/DAType.h"

namespace citadel {

// A kind of armor; its index in the damage table is what units name as their `armorType`.
class ArmorType : public DAType {
public:
    std::vector<float> modifiers;  // index = damage type: the factor on damage of that type against this armor

    void Fields(FieldVisitor& visitor) {
        DAType::Fields(visitor);
        visitor.Field("modifiers", modifiers);
    }
};

}  // namespace citadel
