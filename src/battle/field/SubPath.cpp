/*
 * Keeps the route by which one path crosses one platform. Init picks the walkable nodes nearest
 * the two connectors, SearchNewPath asks PathFinder for a route between them, and the answer comes
 * back through the callback into SetPath, which stores it and raises onPathChangedE.
 * SwitchToSubPath joins at SetPath with a ready route, and IsNodeInPath only reads the result.
 */
#include "battle/field/SubPath.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "battle/field/PathFinder.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/RouteClearance.h"
#include "platform/engine/GameObject.h"

namespace citadel {

namespace {

constexpr const char* noWalkableNodeText = "SubPath: platform {} has no walkable node to route across";
// A route passing closer than this share of a cell to a node runs through that node's tile.
constexpr float kInPathRatio = 0.85f;

}  // namespace

void SubPath::Init(PlatformTD& platform) {
    parentPlatform = Ref<PlatformTD>(platform);
    // Until a route arrives the crossing is the single midpoint of the connectors, so path has a
    // point even when a return below ends the setup early. No event is raised for it.
    path = {(connectStart + connectEnd) * 0.5f};
    startN = endN = -1;
    if (!platform.nodeGraph) return;
    NodeGraph& graph = *platform.nodeGraph;
    const NodeTD* start = PathFinder::GetNearestNode(connectStart, graph, 1);
    const NodeTD* end = PathFinder::GetNearestNode(connectEnd, graph, 1);
    if (!start || !end) {
        spdlog::warn(noWalkableNodeText, platform.GetGameObject().name);
        return;
    }
    startN = start->ID;
    endN = end->ID;
    SearchNewPath(platform.nodeGraph);
}

void SubPath::SearchNewPath(std::shared_ptr<NodeGraph> graph) {
    // The larger ID must lie below the graph's size: nodes 3 and 12 need at least 13 entries.
    if (!graph || startN < 0 || endN < 0 || static_cast<size_t>(std::max(startN, endN)) >= graph->size()) return;
    const NodeTD& start = (*graph)[static_cast<size_t>(startN)];
    const NodeTD& end = (*graph)[static_cast<size_t>(endN)];
    PathFinder::GetPath(start, end, std::move(graph), SetPathCallback());
}

void SubPath::SwitchToSubPath(std::vector<glm::vec3> altPath) {
    const PlatformTD* platform = parentPlatform.Get();
    SetPath(PathFinder::SmoothPath(std::move(altPath), platform ? platform->nodeGraph.get() : nullptr));
}

void SubPath::SetPath(std::vector<glm::vec3> wpList) {
    path = std::move(wpList);
    onPathChangedE.Raise(*this);
}

bool SubPath::IsNodeInPath(const NodeTD& node) const {
    const PlatformTD* platform = parentPlatform.Get();
    if (!platform) return false;
    // With a gridSize of 2 the reach is 1.7: a node 1.5 from a route point is in the path, one 1.8
    // from every point goes on to the clearance test.
    const float reach = kInPathRatio * platform->gridSize;
    for (const glm::vec3& point : path)
        if (glm::distance(point, node.pos) < reach) return true;
    // A corner step or a smoothed stretch can pass a cell without a point near its centre.
    return platform->nodeGraph && !path.empty() &&
           !RouteClearance::IsRouteClearOf(*platform->nodeGraph, path.front(), path, 1, node.ID);
}

SetPathCallbackTD SubPath::SetPathCallback() const {
    return [platform = parentPlatform, id = ID](std::vector<glm::vec3> points) {
        PlatformTD* owner = platform.Get();
        SubPath* subPath = owner ? owner->GetSubPath(id) : nullptr;
        if (subPath) subPath->SetPath(std::move(points));
    };
}

}  // namespace citadel
