#include "battle/field/TowerDB.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/field/UnitTower.h"

namespace citadel {
namespace {

// The build list, the perks and the saved upgrades all key towers by template id: each must name one tower.
TEST(TowerDBTest, EveryEntryIsATowerTemplateWithItsOwnID) {
    const TowerDB& database = TowerDB::Get();
    ASSERT_FALSE(database.towerList.empty());
    std::set<int> ids;
    for (const Ref<GameObject>& entry : database.towerList) {
        const UnitTower* tower = UnitTower::Of(entry);
        ASSERT_NE(tower, nullptr) << (entry ? entry->name : "missing entry");
        EXPECT_TRUE(ids.insert(tower->prefabID).second) << tower->unitName << " repeats id " << tower->prefabID;
        EXPECT_FALSE(tower->stats.empty()) << tower->unitName;
    }
}

}  // namespace
}  // namespace citadel
