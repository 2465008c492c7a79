#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/NodeTD.h"

namespace citadel {

// Keeps the creeps crossing a walkable platform out of its blocked cells. A creep walks its route shifted by its
// own fixed offset, which on a path across walkable platforms is at most `kOffsetShare` of a cell along each axis;
// a route that stays `kClearanceShare` of a cell away from every blocked cell therefore keeps every creep's centre
// out of them, whatever its offset. Distances are measured on the grid of the graph, ignoring height; a graph
// without a grid has no cells to keep clear of.
class RouteClearance {
public:
    static constexpr float kOffsetShare = 0.25f;
    // The longest offset, 0.25 x sqrt(2) = 0.354 of a cell, and a margin.
    static constexpr float kClearanceShare = 0.375f;

    // True when the segment from `a` to `b` keeps the clearance from every unwalkable cell and from the cell of
    // node `extraBlocked` (-1 for none).
    static bool IsSegmentClear(const NodeGraph& graph, glm::vec3 a, glm::vec3 b, int extraBlocked = -1);
    // True when the segment keeps the clearance from the cell of node `nodeID`.
    static bool IsSegmentClearOf(const NodeGraph& graph, glm::vec3 a, glm::vec3 b, int nodeID);
    // True when walking from `from` to `route[next]` and on to the route's end keeps clear of the cell of `nodeID`.
    static bool IsRouteClearOf(const NodeGraph& graph, glm::vec3 from, const std::vector<glm::vec3>& route, size_t next,
                               int nodeID);
};

}  // namespace citadel
