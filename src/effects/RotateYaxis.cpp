#include "effects/RotateYaxis.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RotateYaxis);

void RotateYaxis::Fields(FieldVisitor& visitor) {
    visitor.Field("speed", speed);
    visitor.Field("thisT", thisT);
}

// Turning about the world's axis, not the object's own: a tilted part still spins level.
void RotateYaxis::Update() {
    Transform& transform = thisT ? thisT->GetTransform() : GetTransform();
    const float degrees = speed * degreesPerSpeed * Time::DeltaTime();
    transform.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * transform.GetRotation());
}

}  // namespace citadel
