#pragma once

#include <string>

#include "battle/core/CitadelItem.h"

namespace citadel {

// What damage types and armor types share: a database item with a description for the interface.
class DAType : public CitadelItem {
public:
    std::string desp;

    void Fields(FieldVisitor& visitor) {
        CitadelItem::Fields(visitor);
        visitor.Field("desp", desp);
    }
};

}  // namespace citadel
