#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/BlockCheck.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/TileStatus.h"
#include "platform/engine/Ref.h"

namespace citadel {

// What the build manager found under a screen point: whether and where a tower may stand, and which ones.
class BuildInfo {
public:
    _TileStatus status = _TileStatus::Available;
    glm::vec3 position{0.0f};  // the tile centre
    Ref<PlatformTD> platform;
    std::vector<int> availableTowerIDList;  // indices into the build manager's buildable towers
    // On a walkable platform, the routes around a tower on the tile; the build applies them.
    BlockCheck blockCheck;
};

}  // namespace citadel
