#pragma once

#include <vector>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

// The tower database "DB_Citadel/TowerDB": every tower template of the game, in the order the build list shows
// them. Each entry is the template object carrying the tower. Held by `Content`, read once per content root.
class TowerDB {
public:
    static constexpr const char* resourcePath = "DB_Citadel/TowerDB";

    std::vector<Ref<GameObject>> towerList;

    void Fields(FieldVisitor& visitor);

    // The database of the current content root, loaded on first use. A broken file is logged and gives an empty
    // database.
    static const TowerDB& Get();
};

}  // namespace citadel
