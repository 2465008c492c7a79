#pragma once

#include <cstdint>

#include "battle/core/CitadelItem.h"

namespace citadel {

// One resource of the resource database; `value` is the amount a battle starts with unless the level says
// otherwise, and the current amount in the battle's clone.
class Rsc : public CitadelItem {
public:
    int32_t value = 0;

    // Battles work on clones so that the database keeps its defaults for the next scene.
    Rsc Clone() const { return *this; }

    void Fields(FieldVisitor& visitor) {
        CitadelItem::Fields(visitor);
        visitor.Field("value", value, FieldRange::AtLeast(0));
    }
};

}  // namespace citadel
