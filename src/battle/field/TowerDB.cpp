/*
 * Maps the tower list to its content field and fetches the database through `Content`.
 */
#include "battle/field/TowerDB.h"

#include "battle/field/UnitTower.h"
#include "platform/engine/Content.h"

namespace citadel {

// Authored content must use this exact key.
void TowerDB::Fields(FieldVisitor& visitor) { visitor.Field("towerList", towerList, UnitTower::towerTemplate); }

const TowerDB& TowerDB::Get() { return Content::Database<TowerDB>(resourcePath); }

}  // namespace citadel
