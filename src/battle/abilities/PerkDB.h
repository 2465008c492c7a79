#pragma once

#include <vector>

#include "battle/abilities/Perk.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

// The perk database "DB_Citadel/PerkDB": every perk of the game, in the order of the perk menu. Held by
// `Content`, read once per content root; battles work on clones.
class PerkDB {
public:
    static constexpr const char* resourcePath = "DB_Citadel/PerkDB";

    std::vector<Perk> perkList;

    // A perk's prerequisites are perks of this list.
    void Fields(FieldVisitor& visitor);

    // The database of the current content root, loaded on first use. A broken file is logged and gives an empty
    // database.
    static const PerkDB& Get();
};

}  // namespace citadel
