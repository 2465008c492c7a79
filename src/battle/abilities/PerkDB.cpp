#include "battle/abilities/PerkDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const PerkDB& PerkDB::Get() { return Content::Database<PerkDB>(resourcePath); }

}  // namespace citadel
