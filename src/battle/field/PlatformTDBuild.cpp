#include "battle/field/NodeTD.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/UnitTower.h"

namespace citadel {

// A mine never stands on a route node: creeps must be able to walk onto it.
void PlatformTD::BuildTower(glm::vec3 pos, UnitTower& tower, const BlockCheck* check) {
    const NodeTD* node = tower.type == _TowerType::Mine ? nullptr : OccupyNode(pos, check);
    tower.SetPlatform(this, node ? node->ID : -1);
}

}  // namespace citadel
