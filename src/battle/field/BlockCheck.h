#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace citadel {

// What a tower on a tile of a walkable platform would do to the platform's routes, as `PlatformTD::CheckForBlock`
// found it. The check only asks; the build that carries this record applies it (`PlatformTD::OccupyNode`), so a
// preview, a refused tap or a drag over the tiles leaves the platform as it was.
struct BlockCheck {
    // A sub-path whose route passes the node, and its route around the node.
    struct AltPath {
        int subPathID = -1;  // index in the platform's `subPathList`
        std::vector<glm::vec3> path;
    };

    bool blocked = false;  // a route would be cut: no tower may stand there
    int buildNode = -1;    // ID of the node the tower would take; -1 when none (not walkable, or blocked)
    std::vector<AltPath> altPaths;
};

}  // namespace citadel
