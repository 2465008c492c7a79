#include "battle/abilities/AbilityDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const AbilityDB& AbilityDB::Get() {
    static const AbilityDB database = Content::LoadDatabase<AbilityDB>(resourcePath);
    return database;
}

}  // namespace citadel
