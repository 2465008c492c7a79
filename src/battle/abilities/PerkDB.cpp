#include "battle/abilities/PerkDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const PerkDB& PerkDB::Get() {
    static const PerkDB database = Content::LoadDatabase<PerkDB>(resourcePath);
    return database;
}

}  // namespace citadel
