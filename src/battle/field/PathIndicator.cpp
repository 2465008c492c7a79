#include "battle/field/PathIndicator.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "battle/field/PathTD.h"
#include "battle/field/SubPath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PathIndicator);

namespace {

constexpr float kReachDistance = 0.1f;

}  // namespace

void PathIndicator::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("path", path);
    visitor.Field("pSystem", pSystem);
    visitor.Field("delayBeforeStart", delayBeforeStart, FieldRange::AtLeast(0));
    visitor.Field("speed", speed, FieldRange::AtLeast(0));
    visitor.Field("updateRate", updateRate, FieldRange::AtLeast(0.01));
}

void PathIndicator::Start() {
    if (!pSystem || !path || path->GetPathWPCount() < 2) {
        spdlog::warn(missingPartText, GetGameObject().name);
        return;
    }
    pSystem->emissionRate = 0;  // particles come from the emission routine only
    StartRoutine(MoveRoutine());
}

void PathIndicator::OnEnable() {
    pathChangedSub = SubPath::onPathChangedE.Subscribe([this](SubPath& changed) { OnPathChanged(changed); });
}

void PathIndicator::OnDisable() { pathChangedSub.Reset(); }

Routine PathIndicator::MoveRoutine() {
    ResetToSpawn();
    co_await Seconds(delayBeforeStart);
    moving = true;
    StartRoutine(EmitRoutine());
    while (path && pSystem) {
        if (MoveStep()) AdvancePoint();
        co_await NextFrame();
    }
    moving = false;
}

Routine PathIndicator::EmitRoutine() {
    while (moving) {
        co_await Seconds(updateRate);
        // The engine's particles carry no rotation of their own, so the heading shows in where they lie.
        if (ParticleSystem* emitter = pSystem.Get(); emitter && moving) emitter->Emit(1);
    }
}

void PathIndicator::ResetToSpawn() {
    waypointID = 1;
    subWaypointID = 0;
    path->CopyWPSectionPath(1, subPath);
    if (const GameObject* spawn = path->GetSpawnPoint().Get())
        pSystem->GetTransform().SetPosition(spawn->GetTransform().GetPosition());
}

bool PathIndicator::MoveStep() {
    if (subPath.empty()) return true;  // a section without a route is passed over
    Transform& transform = pSystem->GetTransform();
    const glm::vec3 target = subPath[static_cast<size_t>(subWaypointID)];
    const glm::vec3 position = transform.GetPosition();
    const float distance = glm::distance(position, target);
    transform.LookAt(target);
    if (distance > 0) {
        const float step = std::min(speed * Time::DeltaTime(), distance);
        transform.SetPosition(position + (target - position) / distance * step);
    }
    return distance < kReachDistance;
}

// The same order a creep takes its points in: through the section's points, then on to the next waypoint; past
// the destination back to the loop point (walking on from here) or to the spawn point.
void PathIndicator::AdvancePoint() {
    if (++subWaypointID < static_cast<int>(subPath.size())) return;
    subWaypointID = 0;
    PathTD& walked = *path.Get();
    if (++waypointID < walked.GetPathWPCount()) {
        walked.CopyWPSectionPath(waypointID, subPath);
    } else if (walked.loop) {
        waypointID = walked.GetLoopPoint();
        walked.CopyWPSectionPath(waypointID, subPath);
    } else {
        ResetToSpawn();
    }
}

void PathIndicator::OnPathChanged(const SubPath& changed) {
    if (!(changed.parentPath == path) || changed.wpIDPlatform != waypointID) return;
    subPath = changed.path;
    subWaypointID = std::clamp(subWaypointID, 0, std::max(0, static_cast<int>(subPath.size()) - 1));
}

}  // namespace citadel
