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
};

}  // namespace citadel
