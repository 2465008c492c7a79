#include "battle/field/TowerDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const TowerDB& TowerDB::Get() { return Content::Database<TowerDB>(resourcePath); }

}  // namespace citadel
