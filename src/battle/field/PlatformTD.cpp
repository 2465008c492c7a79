#include "battle/field/PlatformTD.h"

#include <glm/geometric.hpp>

#include "battle/field/GridNodeGenerator.h"
#include "battle/field/PathFinder.h"
#include "battle/field/PathTD.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PlatformTD);

void PlatformTD::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("unavailableTowerIDList", unavailableTowerIDList);
}

int PlatformTD::AddSubPath(PathTD& pathInstance, int wpID, glm::vec3 startP, glm::vec3 endP) {
    SubPath subPath;
    subPath.parentPath = Ref<PathTD>(pathInstance);
    subPath.parentPlatform = Ref<PlatformTD>(*this);
    subPath.ID = static_cast<int>(subPathList.size());
    subPath.wpIDPlatform = wpID;
    subPath.connectStart = startP;
    subPath.connectEnd = endP;
    subPathList.push_back(std::move(subPath));
    walkable = true;
    return subPathList.back().ID;
}

std::vector<glm::vec3> PlatformTD::GetSubPathPath(int ID) const {
    if (ID < 0 || static_cast<size_t>(ID) >= subPathList.size()) return {};
    return subPathList[static_cast<size_t>(ID)].path;
}

SubPath* PlatformTD::GetSubPath(int ID) {
    if (ID < 0 || static_cast<size_t>(ID) >= subPathList.size()) return nullptr;
    return &subPathList[static_cast<size_t>(ID)];
}

NodeTD* PlatformTD::GetNode(int ID) {
    if (!nodeGraph || ID < 0 || static_cast<size_t>(ID) >= nodeGraph->size()) return nullptr;
    return &(*nodeGraph)[static_cast<size_t>(ID)];
}

void PlatformTD::InitNodeGraph(float spacing) {
    gridSize = spacing;
    nodeGraph = std::make_shared<NodeGraph>(GridNodeGenerator::GenerateNode(*this, spacing));
    nextBuildNode = -1;
    for (SubPath& subPath : subPathList) subPath.Init(*this);
}

bool PlatformTD::CheckForBlock(glm::vec3 pos) {
    // A refused check must not leave an earlier approval standing: its alternatives may have been overwritten.
    nextBuildNode = -1;
    if (!walkable || !nodeGraph) return false;
    const NodeTD* node = PathFinder::GetNearestNode(pos, *nodeGraph, 1);
    if (!node) return false;
    for (SubPath& subPath : subPathList)
        if (BlocksSubPath(subPath, *node, pos)) return true;
    nextBuildNode = node->ID;
    return false;
}

bool PlatformTD::BlocksSubPath(SubPath& subPath, const NodeTD& node, glm::vec3 pos) {
    const float halfCell = gridSize * 0.5f;
    if (glm::distance(pos, subPath.connectStart) < halfCell || glm::distance(pos, subPath.connectEnd) < halfCell)
        return true;
    if (!subPath.IsNodeInPath(node)) return false;
    const NodeTD* start = GetNode(subPath.startN);
    const NodeTD* end = GetNode(subPath.endN);
    if (!start || !end) return true;
    subPath.altPath = PathFinder::ForceSearch(*start, *end, &node, *nodeGraph);
    return subPath.altPath.empty();
}

NodeTD* PlatformTD::OccupyNode(glm::vec3 pos) {
    if (!walkable || !nodeGraph) return nullptr;
    NodeTD* node = PathFinder::GetNearestNode(pos, *nodeGraph, 1);
    if (!node) return nullptr;
    node->walkable = false;
    const bool approved = node->ID == nextBuildNode;
    nextBuildNode = -1;
    for (SubPath& subPath : subPathList) {
        if (!subPath.IsNodeInPath(*node)) continue;
        if (approved) {
            subPath.SwitchToSubPath();
        } else {
            subPath.SearchNewPath(nodeGraph);
        }
    }
    return node;
}

void PlatformTD::UnbuildTower(const NodeTD& node) {
    NodeTD* own = GetNode(node.ID);
    if (!own) return;
    own->walkable = true;
    nextBuildNode = -1;
    for (SubPath& subPath : subPathList) subPath.SearchNewPath(nodeGraph);
}

}  // namespace citadel
