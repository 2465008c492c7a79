#include "battle/field/UnitCreep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/abilities/AbilityManager.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/core/SaturatingInt.h"
#include "battle/field/PathFinder.h"
#include "battle/field/PathTD.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/RouteClearance.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/SubPath.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UnitCreep);

namespace {

// Entries missing from `max` are not compared: the reward is drawn only where both lists have one.
bool NoneBelow(const std::vector<int32_t>& max, const std::vector<int32_t>& min) {
    for (size_t i = 0; i < max.size() && i < min.size(); ++i)
        if (max[i] < min[i]) return false;
    return true;
}

constexpr float kSplitScatter = 0.5f;  // children appear up to this far from the death point along x and z
constexpr char kNotACreep[] = "Creep \"{}\": spawnUponDestroyed names \"{}\", which has no UnitCreep";

constexpr float kReachedDistance = 0.005f;
constexpr char kNoRouteLeft[] =
    "Creep \"{}\" has no route left across platform \"{}\"; it walks on along its last route";
constexpr char kShortPath[] = "Creep \"{}\": path \"{}\" has {} waypoints; it needs a spawn point and one more";
const glm::vec3 kFacingPositiveX{-1.0f, 1.0f, 1.0f};  // a side-view model is drawn facing -x
const glm::vec3 kFacingNegativeX{1.0f, 1.0f, 1.0f};

// Length of the segments of `points` from index `from` on.
float RemainingLength(const std::vector<glm::vec3>& points, size_t from) {
    float length = 0;
    for (size_t i = from + 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    return length;
}

}  // namespace

UnitCreep::UnitCreep() { SetStepFields(&damageBuffMul, &distFromDestination + 1); }

void UnitCreep::ReserveSubscriptions(size_t creeps) {
    SubPath::onPathChangedE.Reserve(creeps);
    PlatformTD::onNodeOccupiedE.Reserve(creeps);
}

// The reward lists are fitted here as well as at every spawn: a copy filling a pool at load takes their room then.
void UnitCreep::Awake() {
    isCreep = true;
    GetGameObject().layer = flying ? Citadel::GetLayerCreepF() : Citadel::GetLayerCreep();
    FitRewardLists();
    Unit::Awake();
    // Towers find their targets through colliders: a creep without one could never be shot.
    if (!GetComponent<Collider>()) GetGameObject().AddComponent<SphereCollider>();
}

void UnitCreep::FixedUpdate() {
    Unit::FixedUpdate();
    if (stunned || destroyed) return;
    Walk();
}

void UnitCreep::Init(PathTD& p, int ID, int wID, UnitCreep* parentUnit) {
    Unit::Init();
    path = &p;
    instanceID = ID;
    waveID = wID;
    countedForWave = false;
    ++routeSerial;
    awaitingRoute = holdForRoute = false;
    PlaceOnPath();
    if (parentUnit) InitFromParent(*parentUnit);
    distFromDestination = CalculateDistFromDestination();
    StartTypeRoutines();
    FitRewardLists();
    PlayAnimSpawn();
}

// The child carries on along the parent's section, with the parent's strength scaled down.
void UnitCreep::InitFromParent(const UnitCreep& parent) {
    waypointID = parent.waypointID;
    subPath = parent.subPath;
    SeekPoint(parent.subWaypointID);
    defaultHP = parent.defaultHP * parent.spawnUnitHPMultiplier;
    defaultShield = parent.defaultShield * parent.spawnUnitHPMultiplier;
    HP = defaultHP;
    shield = defaultShield;
    KeepChildClear(parent);
}

// A child scattered from a parent on a maze could land beside a tower, or in it: it starts from the parent's
// place on the route instead.
void UnitCreep::KeepChildClear(const UnitCreep& parent) {
    const PathTD* walked = path.Get();
    const PlatformTD* platform = walked ? walked->GetSectionPlatform(waypointID) : nullptr;
    if (!platform || !platform->nodeGraph || subPath.empty()) return;
    const glm::vec3 next = subPath[static_cast<size_t>(subWaypointID)];
    if (RouteClearance::IsSegmentClear(*platform->nodeGraph, GetRoutePosition(), next)) return;
    SetPosition(parent.GetRoutePosition() + pathDynamicOffset);
}

void UnitCreep::StartTypeRoutines() {
    if (type == _CreepType::Offense) {
        maskTarget = LayerMask::Of(Citadel::GetLayerTower()).bits;
        StartRoutine(ScanForTargetRoutine());
        StartRoutine(TurretRoutine());
    } else if (type == _CreepType::Support) {
        maskTarget = (LayerMask::Of(Citadel::GetLayerCreep()) | LayerMask::Of(Citadel::GetLayerCreepF())).bits;
        StartRoutine(SupportRoutine());
    }
}

// One entry per resource of the battle, whatever the template lists: missing rewards are 0, extra ones dropped.
void UnitCreep::FitRewardLists() {
    const auto count = static_cast<size_t>(ResourceManager::GetResourceCount());
    valueRscMin.resize(count, 0);
    valueRscMax.resize(count, 0);
    rewardList.resize(count, 0);
}

// The order matters to the spawn manager: the children join the wave before the event counts their parent out.
void UnitCreep::Destroyed(float delay) {
    destroyed = true;
    GainRewards();
    SpawnChildren();
    Citadel::OnUnitCreepDestroyed(*this);
    // The object stays in play until the destroyed animation has run, or longer if the caller asks.
    const float animation = PlayAnimDestroyed();
    Unit::Destroyed(std::max(delay, animation));
}

void UnitCreep::GainRewards() {
    // Without a resource manager the reward lists were fitted to no resource, so nothing is drawn.
    rewardList.resize(valueRscMin.size());
    for (size_t i = 0; i < rewardList.size(); ++i) rewardList[i] = Random::Range(valueRscMin[i], valueRscMax[i]);
    ResourceManager::GainResource(rewardList, PerkManager::GetRscCreepKilled());
    AbilityManager::GainEnergy(
        SaturatingAdd(valueEnergyGain, SaturatingTruncate(PerkManager::GetEnergyCreepKilledModifier())));
    if (lifeValue > 0) GameControl::GainLife(lifeValue);
}

void UnitCreep::SpawnChildren() {
    GameObject* prefab = spawnUponDestroyed.Get();
    PathTD* walked = path.Get();
    if (!prefab || !walked) return;
    for (int i = 0; i < spawnUponDestroyedCount; ++i) {
        const glm::vec3 scatter{Random::Range(-kSplitScatter, kSplitScatter), 0.0f,
                                Random::Range(-kSplitScatter, kSplitScatter)};
        GameObject* spawned = ObjectPoolManager::Spawn(prefab, GetPosition() + scatter, GetTransform().GetRotation());
        UnitCreep* child = spawned ? spawned->GetComponent<UnitCreep>() : nullptr;
        if (!child) {
            spdlog::error(kNotACreep, unitName, prefab->name);
            if (spawned) ObjectPoolManager::Unspawn(spawned);
            return;
        }
        child->waveID = waveID;
        // Without a spawn manager nobody hands out ids: the children share their parent's.
        const int registered = SpawnManager::AddDestroyedSpawn(*child);
        child->Init(*walked, registered >= 0 ? registered : instanceID, waveID, this);
    }
}

// --- The walk ---
void UnitCreep::OnEnable() {
    Unit::OnEnable();
    pathChangedSub = SubPath::onPathChangedE.Subscribe([this](SubPath& changed) { OnPathChanged(changed); });
    nodeOccupiedSub = PlatformTD::onNodeOccupiedE.Subscribe(
        [this](PlatformTD& platform, int nodeID) { OnNodeOccupied(platform, nodeID); });
}

void UnitCreep::OnDisable() {
    pathChangedSub.Reset();
    nodeOccupiedSub.Reset();
}

// Each creep walks its own parallel line, so a wave spreads over the width of the path instead of queuing.
void UnitCreep::PlaceOnPath() {
    PathTD& walked = *path.Get();
    const float width = walked.GetDynamicOffsetRange();
    pathDynamicOffset = {Random::Range(-width, width), 0.0f, Random::Range(-width, width)};
    SetPosition(GetPosition() + pathDynamicOffset);
    waypointID = 1;
    subWaypointID = 0;
    subPath.clear();
    if (walked.GetPathWPCount() < 2) {
        spdlog::error(kShortPath, unitName, walked.GetGameObject().name, walked.GetPathWPCount());
        return;
    }
    walked.CopyWPSectionPath(waypointID, subPath);
    SeekPoint(0);
}

void UnitCreep::SeekPoint(int32_t index) {
    subWaypointID = index;
    if (static_cast<size_t>(index) < subPath.size()) nextPoint = subPath[static_cast<size_t>(index)];
}

// A plain waypoint's section is its one point, so plain and platform sections walk alike. A creep without points
// to walk (a path too short, a platform without a route) stands where it is, and so does one whose way a new tower
// took, until its new route arrives.
void UnitCreep::Walk() {
    PathTD* walked = path.Get();
    if (!walked || subPath.empty() || holdForRoute) return;
    if (!MoveToPoint(nextPoint)) return;
    if (subWaypointID + 1 < static_cast<int>(subPath.size())) {
        SeekPoint(subWaypointID + 1);
        return;
    }
    subWaypointID = 0;
    waypointID += 1;
    if (waypointID < walked->GetPathWPCount()) {
        walked->CopyWPSectionPath(waypointID, subPath);
        SeekPoint(0);
    } else {
        ReachDestination();
    }
}

// The position is read once and the transform written once a step: with thousands of creeps walking, every extra
// read after a write recomputed the world values and every extra write counted one more change.
bool UnitCreep::MoveToPoint(glm::vec3 point) {
    if (type == _CreepType::Offense && stopToAttack && target) return false;
    point += pathDynamicOffset;
    Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const float distance = glm::distance(position, point);
    if (distance < kReachedDistance) return true;
    // The estimate loses the full step even when the last one falls short: it is refreshed at each re-route.
    const float step = GetMoveSpeed() * Time::FixedDeltaTime();
    const glm::vec3 moved = position + (point - position) * (std::min(distance, step) / distance);
    distFromDestination -= step;
    if (!rotateTowardsDestination || moveSpeed <= 0) {
        transform.SetPosition(moved);
        return false;
    }
    const glm::vec3 heading{point.x - position.x, 0.0f, point.z - position.z};
    if (rotateTowardsDestinationX) {
        FaceAlongX(heading);
        transform.SetPosition(moved);
    } else if (glm::dot(heading, heading) < 1e-12f) {
        transform.SetPosition(moved);
    } else {
        transform.SetPositionAndRotation(moved, TurnedTowards(heading));
    }
    return false;
}

// A side-view creep mirrors its scale instead of turning; the scale is written only when it flips.
void UnitCreep::FaceAlongX(glm::vec3 heading) {
    const float angle = glm::degrees(std::atan2(heading.x, heading.z));  // -180..180 about the vertical axis
    const glm::vec3 facing = angle >= 0 ? kFacingPositiveX : kFacingNegativeX;
    Transform& transform = GetTransform();
    if (transform.GetLocalScale() != facing) transform.SetLocalScale(facing);
}

glm::quat UnitCreep::TurnedTowards(glm::vec3 heading) const {
    const glm::quat look = glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0));
    const float fraction = std::clamp(rotateSpd * Time::FixedDeltaTime(), 0.0f, 1.0f);
    return glm::slerp(GetTransform().GetRotation(), look, fraction);
}

// Life first, so a battle lost by this arrival is over before anyone hears of the creep (the spawn manager then
// counts nothing more).
void UnitCreep::ReachDestination() {
    GameControl::OnCreepReachDestination(*this);
    Citadel::OnCreepDestination(*this);
    if (path.Get()->loop) {
        ReturnToLoopPoint();
        return;
    }
    destroyed = true;
    // A support creep that leaves play takes its buffs along, as a destroyed one does.
    if (supportRoutineRunning) UnbuffAll();
    ObjectPoolManager::Unspawn(thisObj.Get(), PlayAnimDestination());
}

// The estimate starts afresh: a creep going round again would otherwise read as ever closer to the exit.
void UnitCreep::ReturnToLoopPoint() {
    const PathTD& walked = *path.Get();
    waypointID = walked.GetLoopPoint();
    walked.CopyWPSectionPath(waypointID, subPath);
    SeekPoint(0);
    distFromDestination = CalculateDistFromDestination();
}

float UnitCreep::CalculateDistFromDestination() const {
    const PathTD* walked = path.Get();
    if (!walked) return 0;
    float distance = walked->GetPathDistance(waypointID + 1);
    if (subPath.empty()) return distance;
    const size_t next = static_cast<size_t>(subWaypointID);
    return distance + DistanceTo(subPath[next]) + RemainingLength(subPath, next);
}

void UnitCreep::SetSubPath(std::vector<glm::vec3> points) {
    subPath = std::move(points);
    SeekPoint(0);
    distFromDestination = CalculateDistFromDestination();
}

bool UnitCreep::IsCrossing(const PlatformTD& platform) const {
    const PathTD* walked = path.Get();
    return walked && walked->GetSectionPlatform(waypointID) == &platform;
}

// Only creeps on the platform need a new route now; the others read the new one when they get there.
void UnitCreep::OnPathChanged(SubPath& changed) {
    if (destroyed || changed.parentPath != path || changed.wpIDPlatform != waypointID) return;
    Reroute(changed);
}

// The platform's route may keep clear of a new tower that stands on the way this creep took from where it was.
void UnitCreep::OnNodeOccupied(PlatformTD& platform, int nodeID) {
    if (destroyed || subPath.empty() || !platform.nodeGraph || !IsCrossing(platform)) return;
    const auto next = static_cast<size_t>(subWaypointID);
    if (RouteClearance::IsRouteClearOf(*platform.nodeGraph, GetRoutePosition(), subPath, next, nodeID)) return;
    SubPath* crossing = platform.GetSubPath(path->wpSectionList[static_cast<size_t>(waypointID)].pathIDOnPlatform);
    if (!crossing) return;
    holdForRoute = true;
    if (!awaitingRoute && !Reroute(*crossing)) holdForRoute = false;
}

bool UnitCreep::Reroute(SubPath& crossing) {
    PlatformTD* platform = crossing.parentPlatform.Get();
    if (!platform || !platform->nodeGraph || subPath.empty()) return false;
    NodeGraph& graph = *platform->nodeGraph;
    if (crossing.endN < 0 || crossing.endN >= static_cast<int>(graph.size())) return false;
    const NodeTD* start = RerouteStart(graph, platform->gridSize);
    if (!start) return false;
    const Ref<UnitCreep> self = this;
    const Ref<PathTD> crossedPath = path;
    const int crossingID = waypointID;
    const uint32_t serial = ++routeSerial;
    awaitingRoute = true;  // before asking: the answer may come at once
    const bool asked = PathFinder::GetPath(
        *start, graph[static_cast<size_t>(crossing.endN)], platform->nodeGraph,
        [self, crossedPath, crossingID, serial, onPlatform = crossing.parentPlatform](std::vector<glm::vec3> points) {
            UnitCreep* creep = self.Get();
            if (!creep || creep->routeSerial != serial) return;
            creep->awaitingRoute = false;
            // The answer may come after the creep left the platform or the platform is gone.
            const PlatformTD* crossed = onPlatform.Get();
            if (!crossed || creep->destroyed || creep->path != crossedPath || creep->waypointID != crossingID) {
                creep->holdForRoute = false;
                return;
            }
            creep->TakeRoute(*crossed, std::move(points));
        });
    if (!asked) awaitingRoute = false;
    return awaitingRoute;
}

// The search starts at the node half a cell ahead, so the creep does not turn back to a node it has already
// passed; the way there must keep clear of the towers, else the node of the point walked towards serves, and
// else the node of the cell the creep stands in, which it reaches without leaving that cell.
const NodeTD* UnitCreep::RerouteStart(NodeGraph& graph, float gridSize) const {
    const glm::vec3 at = GetRoutePosition();
    const glm::vec3 towards = subPath[static_cast<size_t>(subWaypointID)];
    const glm::vec3 facing = towards - at;
    const float length = glm::length(facing);
    const glm::vec3 ahead = at + (length > 0 ? facing * (0.5f * gridSize / length) : glm::vec3(0.0f));
    for (const glm::vec3 point : {ahead, towards}) {
        const NodeTD* node = PathFinder::GetNearestNode(point, graph);
        if (node && RouteClearance::IsSegmentClear(graph, at, node->pos)) return node;
    }
    return PathFinder::GetNearestNode(at, graph);
}

// A creep that was not held walked on meanwhile along a way that is still clear: it keeps it when the new route
// would start with a step that is not. A creep walled in keeps its last route rather than stand for good.
void UnitCreep::TakeRoute(const PlatformTD& platform, std::vector<glm::vec3> points) {
    const bool held = std::exchange(holdForRoute, false);
    if (points.empty()) {
        spdlog::warn(kNoRouteLeft, unitName, platform.GetGameObject().name);
        return;
    }
    if (!held && platform.nodeGraph &&
        !RouteClearance::IsSegmentClear(*platform.nodeGraph, GetRoutePosition(), points.front()))
        return;
    SetSubPath(std::move(points));
}

void UnitCreep::Fields(FieldVisitor& visitor) {
    Unit::Fields(visitor);
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    visitor.Field("creepType", type);
    visitor.Field("flying", flying);
    visitor.Field("boss", boss);
    visitor.Field("stopToAttack", stopToAttack);
    visitor.Field("rotateSpd", rotateSpd, nonNegative);
    visitor.Field("moveSpeed", moveSpeed, nonNegative);
    visitor.Field("rotateTowardsDestination", rotateTowardsDestination);
    visitor.Field("rotateTowardsDestinationX", rotateTowardsDestinationX);
    visitor.Field("lifeCost", lifeCost, nonNegative);
    visitor.Field("lifeValue", lifeValue, nonNegative);
    visitor.Field("valueRscMin", valueRscMin, nonNegative);
    visitor.Field("valueRscMax", valueRscMax, nonNegative);
    visitor.Require(NoneBelow(valueRscMax, valueRscMin), "valueRscMax", "has an entry below the one of valueRscMin");
    visitor.Field("valueEnergyGain", valueEnergyGain, nonNegative);
    visitor.Field("spawnUponDestroyed", spawnUponDestroyed);
    visitor.Field("spawnUponDestroyedCount", spawnUponDestroyedCount, nonNegative);
    visitor.Field("spawnUnitHPMultiplier", spawnUnitHPMultiplier, nonNegative);
}

}  // namespace citadel
