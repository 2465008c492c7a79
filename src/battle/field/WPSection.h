#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

class PlatformTD;

// One waypoint of a path as the path sees it after `PathTD::Init`: a plain point, or a walkable platform whose
// crossing is one of the platform's sub-paths.
struct WPSection {
    Ref<GameObject> waypointT;
    bool isPlatform = false;
    Ref<PlatformTD> platform;   // set for a platform section
    int pathIDOnPlatform = -1;  // index of this path's sub-path in the platform's list
    // A plain section's one point, read from the waypoint whenever the section is asked for, so that its points
    // can be handed out without a list made for each question.
    mutable glm::vec3 point{0.0f};
};

}  // namespace citadel
