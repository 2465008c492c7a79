#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/CreepType.h"
#include "battle/units/Unit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class PathTD;
class PlatformTD;
struct NodeGraph;
struct NodeTD;
struct SubPath;

// The enemy unit: walks its path from the spawn point to the destination on its own sideways line, re-routes when
// the platform it crosses gets a new sub-path, costs life on arrival and pays its rewards (and may split into
// smaller creeps) when destroyed. Instances come from the object pool and `Init` re-initialises them fully for each
// life; creep templates are the objects carrying the creep.
//
// Its death and its arrival reach the spawn manager, which counts the creeps of every wave, through the hub's
// events alone (`onCreepDestroyedE`, `onCreepDestinationE`); only the children of a split are registered with it
// directly, before those events, so that their wave is never seen cleared in between.
class UnitCreep : public Unit {
    CITADEL_COMPONENT(UnitCreep)
    // The walk's state comes first, right behind the unit's per-step fields, so that a step reads a few
    // neighbouring cache lines (`Unit`); its public part follows.
    glm::vec3 nextPoint{0.0f};  // `subPath[subWaypointID]`: read from the list, it cost a step a line of its own
    // A tower stands on the creep's own way: it stands still until its new route arrives.
    bool holdForRoute = false;

public:
    // An object that carries a creep: what a wave or the creep database may name.
    static constexpr RefTypeCheck creepTemplate{&CarriesComponent<UnitCreep>, "a creep (a template with a UnitCreep)"};
    // Makes room in the lists every creep in play subscribes to for `creeps` of them at once.
    static void ReserveSubscriptions(size_t creeps);

    UnitCreep();

    _CreepType type = _CreepType::Default;  // authored as "creepType": "type" names the component in content
    bool stopToAttack = false;              // an `Offense` creep stands still while it has a target
    float rotateSpd = 12;
    float moveSpeed = 3;  // world units per second before slows
    bool rotateTowardsDestination = true;
    bool rotateTowardsDestinationX = true;  // mirror the scale instead of turning: flat, side-view creeps
    glm::vec3 pathDynamicOffset{0.0f};      // drawn at each spawn; added to every point walked towards
    Ref<PathTD> path;
    std::vector<glm::vec3> subPath;  // points of the section walked now
    int32_t waypointID = 1;          // the waypoint section walked towards
    int32_t subWaypointID = 0;       // the point of `subPath` walked towards
    float distFromDestination = 0;   // kept by subtraction between spawns and re-routes

    int32_t waveID = 0;  // 0-based
    bool flying = false;
    bool boss = false;  // announced when its wave starts and marked in the wave preview
    int32_t lifeCost = 1;
    int32_t lifeValue = 0;
    // Per resource: the reward on destruction is drawn from [min, max), or exactly min when both are equal.
    std::vector<int32_t> valueRscMin;
    std::vector<int32_t> valueRscMax;
    int32_t valueEnergyGain = 0;
    Ref<GameObject> spawnUponDestroyed;  // the template of the children of a split
    int32_t spawnUponDestroyedCount = 0;
    float spawnUnitHPMultiplier = 0.5f;  // children's hit points and shield as a fraction of this creep's

    // Counted out of its wave in this life (the spawn manager sets it, `Init` clears it): a creep on a looping path
    // costs life at every arrival but clears its wave once, at its first, and a creep killed after it arrived is
    // not counted again.
    bool countedForWave = false;

    // Creation, once per pooled instance: layer 30 when flying, else 31, and a collider for towers to find it.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Prepares a creep just taken from the pool for a new life on `p`; `ID` becomes its instance id and `wID` its
    // wave. A child of a split passes the creep it split from and carries on from where that one died.
    void Init(PathTD& p, int ID, int wID, UnitCreep* parentUnit = nullptr);

    float GetMoveSpeed() const final { return moveSpeed * slowMultiplier; }
    float GetDistFromDestination() override { return distFromDestination; }
    glm::vec3 GetPathDynamicOffset() const { return pathDynamicOffset; }
    // The remaining path length from scratch: to the point walked towards, along the rest of the section and on
    // along the path.
    float CalculateDistFromDestination() const;
    // Rewards, the split, the wave's count and then the common destruction after the destroyed animation.
    void Destroyed(float delay = 0) override;
    // A new route across the platform being crossed, from the path finder.
    void SetSubPath(std::vector<glm::vec3> points);
    // True while the creep walks the section of `platform`.
    bool IsCrossing(const PlatformTD& platform) const;
    // Where the creep is on its route: its position without its offset.
    glm::vec3 GetRoutePosition() const { return GetPosition() - pathDynamicOffset; }

    void Fields(FieldVisitor& visitor) override;

private:
    void InitFromParent(const UnitCreep& parent);
    void StartTypeRoutines();
    void FitRewardLists();
    void GainRewards();
    void SpawnChildren();

    // --- The walk ---
    void PlaceOnPath();
    // Walks towards point `index` of `subPath` next.
    void SeekPoint(int32_t index);
    bool MoveToPoint(glm::vec3 point);
    void FaceAlongX(glm::vec3 heading);
    // The rotation one step turned from the current one towards `heading`, a direction over the ground.
    glm::quat TurnedTowards(glm::vec3 heading) const;
    void Walk();
    void ReachDestination();
    void ReturnToLoopPoint();
    void OnPathChanged(SubPath& changed);
    void OnNodeOccupied(PlatformTD& platform, int nodeID);
    // Asks for a route from where the creep is to the end of `crossing`; true while the answer is still to come.
    bool Reroute(SubPath& crossing);
    const NodeTD* RerouteStart(NodeGraph& graph, float gridSize) const;
    void TakeRoute(const PlatformTD& platform, std::vector<glm::vec3> points);
    void KeepChildClear(const UnitCreep& parent);

    Subscription pathChangedSub;
    Subscription nodeOccupiedSub;
    // The reward drawn at the creep's death, sized with the reward lists so that a kill does not allocate.
    std::vector<int> rewardList;
    // The latest re-route request of this life; answers to earlier ones (or to an earlier life) are dropped.
    uint32_t routeSerial = 0;
    bool awaitingRoute = false;
};

}  // namespace citadel
