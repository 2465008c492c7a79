/*
 * Two parts work through shared fields: the ChooseTargets routine sets a target rotation and a
 * speed every few seconds, and Update eases the local rotation towards that target each frame.
 */
#include "effects/RandomRotate.h"

#include <algorithm>
#include <array>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RandomRotate);

std::span<const char* const> EnumNames(_Axis) {
    static constexpr std::array<const char*, 3> names = {"X", "Y", "Z"};
    return names;
}

void RandomRotate::Fields(FieldVisitor& visitor) {
    visitor.Field("rotateAxis", rotateAxis);
    visitor.Field("min", min);
    visitor.Field("max", max);
    visitor.Field("targetRot", targetRot);
    visitor.Field("rotateSpeed", rotateSpeed, FieldRange::AtLeast(0));
}

void RandomRotate::Start() {
    // Aiming at the rotation it already has keeps the object still until the first target is
    // chosen.
    targetRot = GetTransform().GetLocalRotation();
    StartRoutine(ChooseTargets());
}

Routine RandomRotate::ChooseTargets() {
    co_await Seconds(Random::Looks().Range(1.0f, 5.0f));
    for (;;) {
        rotateSpeed = static_cast<float>(Random::Looks().Range(3, 6));
        const float angle = glm::radians(Random::Looks().Range(min, max));
        glm::vec3 axis(0.0f);
        // The enum's values serve as vector indices, so they must stay 0, 1 and 2.
        axis[static_cast<int>(rotateAxis)] = 1.0f;
        // The target is a whole local rotation, not a turn added to the present one, so angles
        // don't add up.
        targetRot = glm::angleAxis(angle, axis);
        co_await Seconds(Random::Looks().Range(3.0f, 5.0f));
    }
}

void RandomRotate::Update() {
    // The cap makes a long frame land on the target, not beyond it. At speed 4, a frame of 0.02
    // seconds covers 8% of the turn left.
    const float step = std::min(Time::DeltaTime() * rotateSpeed, 1.0f);
    GetTransform().SetLocalRotation(glm::slerp(GetTransform().GetLocalRotation(), targetRot, step));
}

}  // namespace citadel
