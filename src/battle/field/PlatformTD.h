#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/field/BlockCheck.h"
#include "battle/field/NodeTD.h"
#include "battle/field/SubPath.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"

namespace citadel {

class PathTD;
class UnitTower;

// A build platform on the platform layer. The build manager snaps it to its grid and places towers on its
// tiles; when a path crosses it, it is walkable: creeps cross it along sub-paths routed around the towers on it.
class PlatformTD : public Component {
    CITADEL_COMPONENT(PlatformTD)
public:
    // Raised with the node's ID when a tower takes a node, after the sub-paths through it have changed: creeps
    // whose own way passes it re-route, though the platform's route may not.
    static inline EventList<PlatformTD&, int> onNodeOccupiedE;

    // Building.
    glm::vec2 size{1.0f, 1.0f};                   // cells along x and z, set when the platform is formatted
    std::vector<int32_t> unavailableTowerIDList;  // template ids of towers not allowed here
    std::vector<int32_t> availableTowerIDList;    // computed by the build manager

    // Paths.
    bool walkable = false;  // set when a path crosses the platform
    std::vector<SubPath> subPathList;
    std::shared_ptr<NodeGraph> nodeGraph;  // generated for walkable platforms; shared with searches in flight
    float gridSize = 0;                    // node spacing the graph was generated with

    void Fields(FieldVisitor& visitor) override;

    // Registers a crossing of `pathInstance` at its waypoint `wpID`; returns the new sub-path's index.
    int AddSubPath(PathTD& pathInstance, int wpID, glm::vec3 startP, glm::vec3 endP);
    // A copy of the sub-path's current route; empty for an unknown index.
    std::vector<glm::vec3> GetSubPathPath(int ID) const;
    // nullptr for an unknown index.
    SubPath* GetSubPath(int ID);
    NodeTD* GetNode(int ID);
    const NodeTD* GetNode(int ID) const;

    // Generates the node graph at `gridSize` spacing, then initialises every sub-path on it. Called by the build
    // manager for walkable platforms once the platform is formatted.
    void InitNodeGraph(float spacing);

    // Blocked when building at `pos` would cut a route, stand on a connector or on the way between a connector
    // and the platform, or stand by a creep crossing the platform; otherwise the node a tower there takes and the
    // routes around it for the sub-paths that pass it. Changes nothing: the build applies what it found.
    BlockCheck CheckForBlock(glm::vec3 pos) const;
    // Records `tower` standing at `pos`: on a walkable platform, for towers other than mines, the node there is
    // occupied (`OccupyNode`) and the tower notes platform and node. Defined with the building behaviour.
    void BuildTower(glm::vec3 pos, UnitTower& tower, const BlockCheck* check = nullptr);
    // The walkable node nearest to `pos` becomes unwalkable and the routes through it change: at once to the
    // routes `check` found, when it was made for this node, else by a new search. nullptr when the platform is not
    // walkable or no walkable node is left.
    NodeTD* OccupyNode(glm::vec3 pos, const BlockCheck* check = nullptr);
    // The node becomes walkable again and every sub-path searches anew.
    void UnbuildTower(const NodeTD& node);

private:
    // True when a creep crossing the platform stands in the node's cell or too near it to walk out clear of it.
    bool IsCreepBeside(const NodeTD& node) const;
    // True when building on `node` would leave `subPath` without a route; otherwise the route around the node
    // joins `check` when the sub-path's route passes it.
    bool BlocksSubPath(const SubPath& subPath, const NodeTD& node, glm::vec3 pos, BlockCheck& check) const;
    // The route `check` found around the node for sub-path `subPathID`; nullptr when it found none.
    static const std::vector<glm::vec3>* AltPathOf(const BlockCheck* check, int nodeID, int subPathID);
};

}  // namespace citadel
