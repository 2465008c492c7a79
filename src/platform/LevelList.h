#pragma once

#include <string>
#include <vector>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// One entry of the level list. `unlockedBy` names the level whose completion unlocks this one (empty: always
// open); `campaign` marks the battles the next-level button walks through.
struct LevelEntry {
    std::string name;
    std::string unlockedBy;
    bool campaign = false;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("unlockedBy", unlockedBy);
        visitor.Field("campaign", campaign);
    }
};

// The level list as authored in "DB_Citadel/LevelList".
struct LevelList {
    static constexpr const char* resourcePath = "DB_Citadel/LevelList";

    std::vector<LevelEntry> levels;

    // Every entry names a scene file, and a level that unlocks another is itself in the list.
    void Fields(FieldVisitor& visitor);
    // Null when the list has no such entry.
    const LevelEntry* Find(const std::string& name) const;
};

}  // namespace citadel
