#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // Lookups by ID find the first record only, so a list of records gives each ID once. Empty when it does,
    // else which ID is repeated where, for `FieldVisitor::Require`.
    template <class T>
    static std::string RepeatedID(const std::vector<T>& list) {
        for (size_t later = 1; later < list.size(); ++later)
            for (size_t earlier = 0; earlier < later; ++earlier)
                if (list[earlier].ID == list[later].ID)
                    return "entries " + std::to_string(earlier) + " and " + std::to_string(later) + " share the ID " +
                           std::to_string(list[later].ID);
        return "";
    }
};

}  // namespace citadel
