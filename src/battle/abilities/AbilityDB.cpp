/*
 * Fetches the ability database from `Content` by its resource path.
 */
#include "battle/abilities/AbilityDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const AbilityDB& AbilityDB::Get() { return Content::Database<AbilityDB>(resourcePath); }

}  // namespace citadel
