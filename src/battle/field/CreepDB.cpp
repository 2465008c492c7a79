#include "battle/field/CreepDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const CreepDB& CreepDB::Get() {
    static const CreepDB database = Content::LoadDatabase<CreepDB>(resourcePath);
    return database;
}

}  // namespace citadel
