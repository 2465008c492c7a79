#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// The common head of every database record (resources, abilities, perks): what the interface lists and what
// lookups match on.
class CitadelItem {
public:
    int32_t ID = 0;
    std::string name;
    std::string icon;  // sprite name

    void Fields(FieldVisitor& visitor) {
        visitor.Field("ID", ID);
        visitor.Field("name", name);
        visitor.Field("icon", icon);
    }
};

}  // namespace citadel
