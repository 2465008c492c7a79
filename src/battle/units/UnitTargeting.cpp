#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/units/Unit.h"
#include "platform/engine/Random.h"

namespace citadel {
namespace {

constexpr float kScanInterval = 0.1f;  // seconds between scans
constexpr float kPickCone = 0.5f;      // share of the field of view a new target must lie in
constexpr float kKeepCone = 0.6f;      // share a kept target may stray to: no flicker at the cone's edge

glm::quat Yaw(float degrees) { return EulerDegrees(0.0f, degrees, 0.0f); }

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

// The game controller decides; outside a battle scene the default holds.
bool TargetResetsAfterShot() { return GameControl::instance == nullptr || GameControl::ResetTargetAfterShoot(); }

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

std::vector<Unit*> FindCandidates(const Unit& unit) {
    std::vector<Unit*> candidates =
        Citadel::GetUnitInRange(unit.GetPosition(), unit.GetRange(), unit.GetRangeMin(), LayerMask{unit.maskTarget});
    if (unit.directionalTargeting) {
        std::erase_if(candidates, [&](const Unit* candidate) {
            return AngleFromCone(unit, candidate->GetPosition()) > kPickCone * unit.dirScanFOV;
        });
    }
    return candidates;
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
            return PickRandom(candidates);
    }
    return PickRandom(candidates);
}

}  // namespace

void Unit::ScanForTarget() {
    if (destroyed || IsInConstruction() || stunned) return;
    if (directionalTargeting) TurnScanCone(*this);
    if (const Unit* current = target.Get()) {
        // A dropped target is replaced one scan later, not in this call.
        if (!KeepsTarget(*this, *current)) target = nullptr;
        return;
    }
    const std::vector<Unit*> candidates = FindCandidates(*this);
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

}  // namespace citadel
