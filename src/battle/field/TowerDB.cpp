#include "battle/field/TowerDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const TowerDB& TowerDB::Get() {
    static const TowerDB database = Content::LoadDatabase<TowerDB>(resourcePath);
    return database;
}

}  // namespace citadel
