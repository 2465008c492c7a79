#pragma once

#include <vector>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"

namespace citadel {

// The creep database "DB_Citadel/CreepDB": every creep template of the game, in database order. Held by
// `Content`, read once per content root; the templates themselves are the shared, live ones.
class CreepDB {
public:
    static constexpr const char* resourcePath = "DB_Citadel/CreepDB";

    std::vector<Ref<GameObject>> creepList;

    void Fields(FieldVisitor& visitor);

    // The database of the current content root, loaded on first use. A broken or missing file is logged and gives
    // an empty database.
    static const CreepDB& Get();
};

}  // namespace citadel
