/*
 * Keeps the creep routes across a build platform in step with the towers on its grid nodes.
 * Sub-paths are registered first; generating the node graph then initialises those already in the
 * list. A build is tried with a check that leaves the nodes as they are and yields the node to
 * take plus a detour for each sub-path through it. Occupying the node marks it unwalkable and
 * applies those detours, or searches again where the check has none that fits.
 */
#include "battle/field/PlatformTD.h"

#include <vector>

#include <glm/geometric.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/GridNodeGenerator.h"
#include "battle/field/PathFinder.h"
#include "battle/field/PathTD.h"
#include "battle/field/RouteClearance.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Physics.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PlatformTD);

namespace {

// A creep whose route position is within the clearance of a cell stands within this many cells of its centre:
// half a cell's diagonal, the clearance and the longest offset.
constexpr float kCreepSearchShare = 0.71f + RouteClearance::kClearanceShare + 0.36f;

// No node and no routes: a blocked tile offers nothing to build with.
BlockCheck Blocked() {
    BlockCheck check;
    check.blocked = true;
    return check;
}

}  // namespace

void PlatformTD::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("unavailableTowerIDList", unavailableTowerIDList);
    visitor.Check("unavailableTowerIDList", [this] { return Citadel::FindMissingTower(unavailableTowerIDList); });
}

int PlatformTD::AddSubPath(PathTD& pathInstance, int wpID, glm::vec3 startP, glm::vec3 endP) {
    SubPath subPath;
    subPath.parentPath = Ref<PathTD>(pathInstance);
    subPath.parentPlatform = Ref<PlatformTD>(*this);
    // Taken before the push, so the ID equals the index the sub-path is about to get: 0 for the
    // first, 1 for the second. Lookups by ID index the list directly, so entries must keep their
    // places.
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
    // Points into the vector, so a later `AddSubPath` that makes it grow leaves the pointer
    // dangling.
    return &subPathList[static_cast<size_t>(ID)];
}

NodeTD* PlatformTD::GetNode(int ID) { return const_cast<NodeTD*>(static_cast<const PlatformTD&>(*this).GetNode(ID)); }

const NodeTD* PlatformTD::GetNode(int ID) const {
    if (!nodeGraph || ID < 0 || static_cast<size_t>(ID) >= nodeGraph->size()) return nullptr;
    return &(*nodeGraph)[static_cast<size_t>(ID)];
}

void PlatformTD::InitNodeGraph(float spacing) {
    gridSize = spacing;
    // A search holding the previous graph keeps it alive through its own `shared_ptr`. The new
    // graph is in place before the loop because `Init` is handed the whole platform.
    nodeGraph = std::make_shared<NodeGraph>(GridNodeGenerator::GenerateNode(*this, spacing));
    for (SubPath& subPath : subPathList) subPath.Init(*this);
}

BlockCheck PlatformTD::CheckForBlock(glm::vec3 pos) const {
    BlockCheck check;
    if (!walkable || !nodeGraph) return check;
    const NodeTD* node = PathFinder::GetNearestNode(pos, *nodeGraph, 1);
    if (!node) return check;
    if (IsCreepBeside(*node)) return Blocked();
    // One blocked sub-path rejects the tile, and the fresh result drops detours already gathered
    // for earlier sub-paths.
    for (const SubPath& subPath : subPathList)
        if (BlocksSubPath(subPath, *node, pos, check)) return Blocked();
    check.buildNode = node->ID;
    return check;
}

bool PlatformTD::IsCreepBeside(const NodeTD& node) const {
    const LayerMask creeps = LayerMask::Of(Citadel::GetLayerCreep()) | LayerMask::Of(Citadel::GetLayerCreepF());
    static std::vector<Collider*> beside;  // kept from one check to the next: a build check asks about many tiles
    // A coarse pass by collider: the share is 0.71 + 0.375 + 0.36 = 1.445 cells, so a spacing of 2
    // gives a radius of 2.89. The loop then decides by route position.
    Physics::OverlapSphere(node.pos, kCreepSearchShare * gridSize, creeps, beside);
    for (const Collider* collider : beside) {
        const UnitCreep* creep = collider->GetComponent<UnitCreep>();
        if (!creep || creep->IsDestroyed() || !creep->IsCrossing(*this)) continue;
        const glm::vec3 at = creep->GetRoutePosition();
        // A segment of zero length tests a single point. The clearance already allows for the
        // creep's offset, so the position on the route is what counts.
        if (!RouteClearance::IsSegmentClearOf(*nodeGraph, at, at, node.ID)) return true;
    }
    return false;
}

// The ways from the connectors onto the platform and off it cannot be re-routed.
bool PlatformTD::BlocksSubPath(const SubPath& subPath, const NodeTD& node, glm::vec3 pos, BlockCheck& check) const {
    const float halfCell = gridSize * 0.5f;
    if (glm::distance(pos, subPath.connectStart) < halfCell || glm::distance(pos, subPath.connectEnd) < halfCell)
        return true;
    const NodeTD* start = GetNode(subPath.startN);
    const NodeTD* end = GetNode(subPath.endN);
    if (!start || !end) return true;
    if (!RouteClearance::IsSegmentClearOf(*nodeGraph, subPath.connectStart, start->pos, node.ID) ||
        !RouteClearance::IsSegmentClearOf(*nodeGraph, end->pos, subPath.connectEnd, node.ID))
        return true;
    if (!subPath.IsNodeInPath(node)) return false;
    // The node is passed as an extra obstacle, so its `walkable` flag need not change to learn
    // whether a way around exists.
    std::vector<glm::vec3> altPath = PathFinder::ForceSearch(*start, *end, &node, *nodeGraph);
    if (altPath.empty()) return true;
    check.altPaths.push_back({subPath.ID, std::move(altPath)});
    return false;
}

// The check's routes hold only for the node it was made for: a record of another tile, or one made before the
// platform changed its mind about that node, leaves the sub-path to search.
NodeTD* PlatformTD::OccupyNode(glm::vec3 pos, const BlockCheck* check) {
    if (!walkable || !nodeGraph) return nullptr;
    NodeTD* node = PathFinder::GetNearestNode(pos, *nodeGraph, 1);
    if (!node) return nullptr;
    // Set before the loop so that a new search already goes around the node.
    node->walkable = false;
    for (SubPath& subPath : subPathList) {
        if (!subPath.IsNodeInPath(*node)) continue;
        if (const std::vector<glm::vec3>* altPath = AltPathOf(check, node->ID, subPath.ID)) {
            subPath.SwitchToSubPath(*altPath);
        } else {
            subPath.SearchNewPath(nodeGraph);
        }
    }
    onNodeOccupiedE.Raise(*this, node->ID);
    return node;
}

const std::vector<glm::vec3>* PlatformTD::AltPathOf(const BlockCheck* check, int nodeID, int subPathID) {
    if (!check || check->blocked || check->buildNode != nodeID) return nullptr;
    // The result points into `check` and lasts only as long as it does.
    for (const BlockCheck::AltPath& alt : check->altPaths)
        if (alt.subPathID == subPathID) return &alt.path;
    return nullptr;
}

void PlatformTD::UnbuildTower(const NodeTD& node) {
    // The caller's node is const and serves only for its ID; the flag is changed in this
    // platform's own graph.
    NodeTD* own = GetNode(node.ID);
    if (!own) return;
    own->walkable = true;
    // Any route may become shorter through the freed node, and none can be picked out by
    // `IsNodeInPath`, since routes were kept off it while it was taken.
    for (SubPath& subPath : subPathList) subPath.SearchNewPath(nodeGraph);
}

}  // namespace citadel
