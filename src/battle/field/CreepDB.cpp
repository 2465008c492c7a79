#include "battle/field/CreepDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const CreepDB& CreepDB::Get() { return Content::Database<CreepDB>(resourcePath); }

}  // namespace citadel
