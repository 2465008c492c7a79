/*
 * Keeps no state: the camera and scale factor are read afresh on each call.
 */
#include "ui/battle/UIScreenPoint.h"

#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {

std::optional<glm::vec3> UIScreenPoint::CanvasPosition(glm::vec3 worldPos, glm::vec3 screenOffset) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return std::nullopt;
    const float scaleFactor = UIMainControl::GetScaleFactor();
    // The offset is added before scaling: 35 pixels at a factor of 0.5 make 17.5 units.
    glm::vec3 point = (camera->WorldToScreenPoint(worldPos) + screenOffset) * scaleFactor;
    point.z = 0;
    return point;
}

}  // namespace citadel
