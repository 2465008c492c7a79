#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/NodeTD.h"
#include "battle/field/SearchQueue.h"
#include "platform/engine/EventList.h"
#include "platform/engine/Ref.h"

namespace citadel {

class PathTD;
class PlatformTD;

// The crossing of one path over one walkable platform: the route the creeps of that path follow between the
// waypoints before and after the platform. Owned by the platform's `subPathList`.
struct SubPath {
    using PathChangedHandler = std::function<void(SubPath& subPath)>;
    // Raised whenever a sub-path's `path` is replaced; creeps and path indicators on that crossing re-route.
    static inline EventList<SubPath&> onPathChangedE;

    Ref<PathTD> parentPath;
    Ref<PlatformTD> parentPlatform;
    int ID = 0;                    // index in the platform's `subPathList`
    int wpIDPlatform = 0;          // waypoint index of the platform in the parent path
    glm::vec3 connectStart{0.0f};  // positions of the waypoints before and after the platform
    glm::vec3 connectEnd{0.0f};
    int startN = -1;  // IDs of the walkable nodes nearest to the connectors, -1 until `Init` finds them
    int endN = -1;
    std::vector<glm::vec3> path;  // the current route across the platform

    // Finds the end nodes on the platform's graph and asks the path finder for the first route.
    void Init(PlatformTD& platform);
    void SearchNewPath(std::shared_ptr<NodeGraph> graph);
    // Adopts, smoothed, the route around a new tower that the block check found (`BlockCheck`).
    void SwitchToSubPath(std::vector<glm::vec3> altPath);
    void SetPath(std::vector<glm::vec3> wpList);
    // True when the route passes within 0.85 grid cells of the node, or comes within the creeps' clearance of its
    // cell (`RouteClearance`).
    bool IsNodeInPath(const NodeTD& node) const;

private:
    // A callback that finds this sub-path again through its platform, so a route arriving after the platform
    // is gone is dropped instead of written into freed memory.
    SetPathCallbackTD SetPathCallback() const;
};

}  // namespace citadel
