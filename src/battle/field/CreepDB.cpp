/*
 * Binds the creep list to its serialized field and fetches the shared database through `Content`
 * by path.
 */
#include "battle/field/CreepDB.h"

#include "battle/field/UnitCreep.h"
#include "platform/engine/Content.h"

namespace citadel {

void CreepDB::Fields(FieldVisitor& visitor) { visitor.Field("creepList", creepList, UnitCreep::creepTemplate); }

const CreepDB& CreepDB::Get() { return Content::Database<CreepDB>(resourcePath); }

}  // namespace citadel
