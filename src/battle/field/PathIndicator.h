#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class ParticleSystem;
class PathTD;
struct SubPath;

// A particle trail that walks a path the way a creep would, to show the player where creeps will go. It moves the
// emitter's object and emits one particle every `updateRate` seconds while it walks.
class PathIndicator : public Component {
    CITADEL_COMPONENT(PathIndicator)
public:
    static constexpr const char* missingPartText = "PathIndicator {}: needs a path of two waypoints and an emitter";

    Ref<PathTD> path;
    Ref<ParticleSystem> pSystem;
    float delayBeforeStart = 2;  // seconds
    float speed = 5;             // units per second
    float updateRate = 0.1f;     // seconds between particles

    std::vector<glm::vec3> subPath;  // points of the section walked toward
    int waypointID = 1;
    int subWaypointID = 0;
    bool moving = false;

    void Fields(FieldVisitor& visitor) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine MoveRoutine();
    Routine EmitRoutine();
    // Back to section 1, standing on the spawn point.
    void ResetToSpawn();
    // One frame's walk toward the current point; true when the point counts as reached.
    bool MoveStep();
    void AdvancePoint();
    void OnPathChanged(const SubPath& changed);

    Subscription pathChangedSub;
};

}  // namespace citadel
