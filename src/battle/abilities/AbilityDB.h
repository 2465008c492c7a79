#pragma once

#include <vector>

#include "battle/abilities/Ability.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

// The ability database "DB_Citadel/AbilityDB": every ability of the game, in the order the ability bar shows
// them; the first is the atom bomb, whose permanent upgrades the bar writes into the battle's copy. Held by
// `Content`, read once per content root; battles work on clones.
class AbilityDB {
public:
    static constexpr const char* resourcePath = "DB_Citadel/AbilityDB";

    std::vector<Ability> abilityList;

    void Fields(FieldVisitor& visitor) { visitor.Field("abilityList", abilityList); }

    // The database of the current content root, loaded on first use. A broken file is logged and gives an empty
    // database.
    static const AbilityDB& Get();
};

}  // namespace citadel
