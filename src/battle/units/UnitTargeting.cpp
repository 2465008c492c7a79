#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/ShootObject.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kScanInterval = 0.1f;        // seconds between scans
constexpr float kPickCone = 0.5f;            // share of the field of view a new target must lie in
constexpr float kKeepCone = 0.6f;            // share a kept target may stray to: no flicker at the cone's edge
constexpr int kPooledShootObjects = 3;       // instances per shoot object prepared before the first shot
constexpr float kCreepTurretReturn = 0.25f;  // an idle creep's turret drifts home slower than it aims
constexpr char kShootPointMissing[] = "ShootPoint not assigned for unit - {}, auto assigned";
constexpr char kNoShootObject[] = "Unit \"{}\" has no shoot object: its attacks fire nothing";
constexpr char kNotAShootObject[] = "Unit \"{}\": level {} names \"{}\" as shoot object, which has no ShootObject";

glm::quat Yaw(float degrees) { return EulerDegrees(0.0f, degrees, 0.0f); }
glm::quat Pitch(float degrees) { return EulerDegrees(degrees, 0.0f, 0.0f); }

// +z turned along `direction`. A zero direction (the target sits on the unit) gives no turn.
glm::quat LookRotation(glm::vec3 direction) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    direction = glm::normalize(direction);
    // Straight up or down leaves the roll undefined; any perpendicular up will do.
    const glm::vec3 up = std::abs(direction.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(direction, up);
}

// Degrees of the smallest turn from `a` to `b`.
float AngleBetween(glm::quat a, glm::quat b) {
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(cosHalf));
}

// Degrees from the scan cone's axis to the direction of `point`; a point on the unit counts as on the axis.
float AngleFromCone(const Unit& unit, glm::vec3 point) {
    const glm::vec3 direction = point - unit.GetPosition();
    if (glm::dot(direction, direction) < 1e-12f) return 0.0f;
    return AngleBetween(unit.dirScanRot, LookRotation(direction));
}

// Yaw of a rotation in -180..180 degrees, positive turning +z towards +x.
float YawOf(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    return yaw >= 180.0f ? yaw - 360.0f : yaw;
}

// Pitch of the look along `direction`; positive looks down, as a turn about +x does.
float PitchOf(glm::vec3 direction) {
    return glm::degrees(std::atan2(-direction.y, std::hypot(direction.x, direction.z)));
}

glm::quat Slerp(glm::quat from, glm::quat to, float fraction) {
    return glm::slerp(from, to, std::clamp(fraction, 0.0f, 1.0f));
}

// The game controller decides; outside a battle scene the default holds.
bool TargetResetsAfterShot() { return GameControl::ResetTargetAfterShoot(); }

const ShootObject* ShootObjectOf(const Unit& unit) {
    const GameObject* prefab = unit.GetShootObject().Get();
    return prefab ? prefab->GetComponent<ShootObject>() : nullptr;
}

// --- Scan ---

void TurnScanCone(Unit& unit) {
    const glm::quat rotation = unit.GetTransform().GetRotation();
    // A creep looks where it walks.
    unit.dirScanRot = unit.IsCreep() ? rotation : rotation * Yaw(unit.dirScanAngle);
    if (GameObject* indicator = unit.scanDirT.Get()) indicator->GetTransform().SetRotation(unit.dirScanRot);
}

// No physics query here: the kept target is measured directly, and the minimum range no longer applies to it.
bool KeepsTarget(const Unit& unit, const Unit& target) {
    if (target.IsDestroyed() || glm::distance(unit.GetPosition(), target.GetPosition()) > unit.GetRange()) return false;
    return !unit.directionalTargeting || AngleFromCone(unit, target.GetPosition()) < kKeepCone * unit.dirScanFOV;
}

void FindCandidates(const Unit& unit, std::vector<Unit*>& candidates) {
    Citadel::GetUnitInRange(unit.GetPosition(), unit.GetRange(), unit.GetRangeMin(), LayerMask{unit.maskTarget},
                            candidates);
    if (unit.directionalTargeting) {
        std::erase_if(candidates, [&](const Unit* candidate) {
            return AngleFromCone(unit, candidate->GetPosition()) > kPickCone * unit.dirScanFOV;
        });
    }
}

// The first candidate whose key is strictly below `bound` and every later key: earlier candidates win ties.
template <class Key>
Unit* PickLowest(const std::vector<Unit*>& candidates, float bound, Key key) {
    Unit* picked = nullptr;
    for (Unit* candidate : candidates) {
        const float value = key(*candidate);
        if (value >= bound) continue;
        bound = value;
        picked = candidate;
    }
    return picked;
}

Unit* PickRandom(const std::vector<Unit*>& candidates) {
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

Unit* PickTarget(const Unit& unit, const std::vector<Unit*>& candidates) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    switch (unit.targetPriority) {
        case _TargetPriority::Nearest:
            return PickLowest(candidates, kNone, [&](const Unit& c) { return unit.DistanceTo(c.GetPosition()); });
        case _TargetPriority::Weakest:
            return PickLowest(candidates, kNone, [](const Unit& c) { return c.HP; });
        case _TargetPriority::Toughest:
            // The bound 0 keeps a candidate without hit points from ever being the toughest.
            return PickLowest(candidates, 0.0f, [](const Unit& c) { return -c.HP; });
        case _TargetPriority::First:
            if (Unit* first = PickLowest(candidates, kNone, [](Unit& c) { return c.GetDistFromDestination(); }))
                return first;
            return PickRandom(candidates);
        case _TargetPriority::Random:
            break;
    }
    return PickRandom(candidates);
}

// --- Aim ---

// How far above the line of sight to aim: the shoot object's angle, in full beyond its range, in part below it.
float PitchAid(const Unit& unit, float distance) {
    const float range = unit.GetSOMaxRange();
    const float share = range > 0.0f ? std::min(1.0f, distance / range) : 1.0f;
    return share * unit.GetSOMaxAngle();
}

// The turret turns in yaw only and the barrel pitches under it; the barrel's aim decides the line of sight.
void AimTurretAndBarrel(Unit& unit, Transform& turret, Transform& barrel, glm::vec3 aimPoint, float fraction) {
    const glm::vec3 turretPosition = turret.GetPosition();
    const glm::vec3 level(aimPoint.x, turretPosition.y, aimPoint.z);
    turret.SetRotation(Slerp(turret.GetRotation(), LookRotation(level - turretPosition), fraction));
    unit.Tleft = YawOf(turret.GetRotation()) < 0.0f;
    const float pitch = PitchOf(aimPoint - barrel.GetPosition());
    const float aid = PitchAid(unit, glm::distance(turretPosition, aimPoint));
    const glm::quat wanted = turret.GetRotation() * Pitch(pitch - aid);
    barrel.SetRotation(Slerp(barrel.GetRotation(), wanted, fraction));
    unit.targetInLOS = AngleBetween(barrel.GetRotation(), wanted) < unit.aimTolerance;
}

void AimTurretOnly(Unit& unit, Transform& turret, glm::vec3 aimPoint, float fraction) {
    const glm::vec3 turretPosition = turret.GetPosition();
    if (!unit.rotateTurretAimInXAxis) aimPoint.y = turretPosition.y;
    glm::quat wanted = LookRotation(aimPoint - turretPosition);
    if (unit.rotateTurretAimInXAxis) wanted = wanted * Pitch(-PitchAid(unit, glm::distance(turretPosition, aimPoint)));
    turret.SetRotation(Slerp(turret.GetRotation(), wanted, fraction));
    unit.targetInLOS = AngleBetween(turret.GetRotation(), wanted) < unit.aimTolerance;
}

void Aim(Unit& unit, const Unit& target, float fraction) {
    GameObject* turret = unit.turretObject.Get();
    if (!turret) {
        unit.targetInLOS = true;
        return;
    }
    const GameObject* aimObject = target.GetTargetT().Get();
    const glm::vec3 aimPoint = aimObject ? aimObject->GetTransform().GetPosition() : target.GetPosition();
    GameObject* barrel = unit.barrelObject.Get();
    if (unit.rotateTurretAimInXAxis && barrel)
        AimTurretAndBarrel(unit, turret->GetTransform(), barrel->GetTransform(), aimPoint, fraction);
    else
        AimTurretOnly(unit, turret->GetTransform(), aimPoint, fraction);
}

// --- Attack cycle ---

void KeepUsableShootPoints(Unit& unit) {
    std::erase_if(unit.shootPoints, [](const Ref<GameObject>& point) { return !point; });
    if (!unit.shootPoints.empty()) return;
    spdlog::warn(kShootPointMissing, unit.unitName);
    unit.shootPoints.emplace_back(&unit.GetGameObject());
}

// Filled pools spare the first shots the copying of templates.
void PrepareShootObjects(const Unit& unit) {
    if (!unit.GetShootObject()) spdlog::error(kNoShootObject, unit.unitName);
    for (size_t level = 0; level < unit.stats.size(); ++level) {
        GameObject* prefab = unit.stats[level].shootObject.Get();
        if (!prefab) continue;
        if (prefab->GetComponent<ShootObject>())
            ObjectPoolManager::New(prefab, kPooledShootObjects);
        else
            spdlog::error(kNotAShootObject, unit.unitName, level, prefab->name);
    }
}

// One volley leaves every cooldown: what lasts `seconds` is in play for as many volleys as fit into that time, and
// one more.
int VolleysInPlay(float seconds, float cooldown) {
    return static_cast<int>(seconds / std::max(cooldown, Unit::kMinCooldown)) + 1;
}

void FireFrom(const Unit& unit, const Ref<GameObject>& shootPoint, const AttackInstance& attack) {
    GameObject* prefab = unit.GetShootObject().Get();
    const GameObject* point = shootPoint.Get();
    if (!prefab || !point || !prefab->GetComponent<ShootObject>()) return;
    const Transform& muzzle = point->GetTransform();
    GameObject* spawned = ObjectPoolManager::Spawn(prefab, muzzle.GetPosition(), muzzle.GetRotation(), -1);
    if (spawned) spawned->GetComponent<ShootObject>()->Shoot(attack, shootPoint);
}

// The frames between two cycles of a unit that keeps attacking (the fresh search after a shot, the aim at its
// result, the frame a wait overran its deadline) belong to the next cooldown, or every shot would lose them. A
// pause longer than a scan is idleness, and idleness earns no quicker shot.
double CarriedLateness(const Unit& unit, double start) {
    if (unit.cycleDeadline < 0) return 0.0;
    const double lateness = start - unit.cycleDeadline;
    return lateness > 0.0 && lateness < kScanInterval ? lateness : 0.0;
}

bool ReadyToAttack(Unit& unit) { return unit.target && !unit.stunned && !unit.IsInConstruction() && unit.targetInLOS; }

}  // namespace

void Unit::ScanForTarget() {
    if (destroyed || IsInConstruction() || stunned) return;
    if (directionalTargeting) TurnScanCone(*this);
    if (const Unit* current = target.Get()) {
        // A dropped target is replaced one scan later, not in this call.
        if (!KeepsTarget(*this, *current)) target = nullptr;
        return;
    }
    static std::vector<Unit*> candidates;  // kept between scans, which never nest
    FindCandidates(*this, candidates);
    if (!candidates.empty()) target = PickTarget(*this, candidates);
    // A new target is not fired at before the next physics step has aimed at it.
    targetInLOS = false;
}

Routine Unit::ScanForTargetRoutine() {
    while (true) {
        ScanForTarget();
        co_await Seconds(kScanInterval);
        // The cycle in progress ends with a fresh search of its own; scanning meanwhile would only be undone.
        if (TargetResetsAfterShot() && turretOnCooldown) co_await While([this] { return turretOnCooldown; });
    }
}

void Unit::AimAtTarget() {
    const float fraction = turretRotateSpeed * Time::FixedDeltaTime();
    if (const Unit* aimed = target.Get()) {
        if (!IsInConstruction() && !stunned) Aim(*this, *aimed, fraction);
        return;
    }
    GameObject* turret = turretObject.Get();
    if (!isCreep || !turret || stunned) return;
    Transform& transform = turret->GetTransform();
    transform.SetLocalRotation(
        Slerp(transform.GetLocalRotation(), glm::quat(1, 0, 0, 0), fraction * kCreepTurretReturn));
}

// One attack resolved when it leaves and fired from every shoot point; the whole cycle lasts the cooldown. The
// target is not re-checked during the waits: the shoot objects deal with one that vanished meanwhile.
Routine Unit::AttackCycle() {
    turretOnCooldown = true;
    const double start = Time::GameTime();
    const Ref<Unit> cycleTarget = target;
    const float animationDelay = PlayAnimAttack();
    if (animationDelay > 0) co_await Seconds(animationDelay);
    AttackInstance attack(this, cycleTarget.Get());
    attack.Process();
    for (size_t index = 0; index < shootPoints.size(); ++index) {
        FireFrom(*this, shootPoints[index], attack);
        if (delayBetweenShootPoint > 0) co_await Seconds(delayBetweenShootPoint);
    }
    cycleDeadline = start - CarriedLateness(*this, start) + GetCooldown();
    const double rest = cycleDeadline - Time::GameTime();
    if (rest > 0)
        co_await Seconds(static_cast<float>(rest));
    else
        co_await NextFrame();
    if (TargetResetsAfterShot()) target = nullptr;
    turretOnCooldown = false;
}

void Unit::PrepareShotPools(int units) const {
    // All of them may be in an attack cycle at once. The cycles are made and dropped unstarted, so nothing of this
    // template changes.
    Unit& unit = const_cast<Unit&>(*this);
    ReserveRoutineRuns(static_cast<size_t>(std::max(units, 0)), [&unit] { return unit.AttackCycle(); });
    const int points = std::max(1, static_cast<int>(shootPoints.size()));
    for (const UnitStat& stat : stats) {
        GameObject* prefab = stat.shootObject.Get();
        const ShootObject* shot = prefab ? prefab->GetComponent<ShootObject>() : nullptr;
        if (!shot) continue;
        const auto inPlay = [&](float seconds) { return units * points * VolleysInPlay(seconds, stat.cooldown); };
        ObjectPoolManager::New(prefab, inPlay(shot->LongestFlight(stat.range)));
        shot->PrepareEffectPools(inPlay);
    }
}

Routine Unit::TurretRoutine() {
    KeepUsableShootPoints(*this);
    PrepareShootObjects(*this);
    co_await NextFrame();
    while (true) {
        if (ReadyToAttack(*this))
            co_await AttackCycle();
        else
            co_await NextFrame();
    }
}

float Unit::GetSOMaxRange() const {
    const ShootObject* shootObject = ShootObjectOf(*this);
    return shootObject ? shootObject->GetMaxShootRange() : 1.0f;
}

float Unit::GetSOMaxAngle() const {
    const ShootObject* shootObject = ShootObjectOf(*this);
    return shootObject ? shootObject->GetMaxShootAngle() : 0.0f;
}

}  // namespace citadel
