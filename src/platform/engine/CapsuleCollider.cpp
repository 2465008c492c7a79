/*
 * Builds the world-space capsule that physics queries test, a core segment with a radius, from the
 * authored fields and the object's current transform.
 */
#include "platform/engine/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", radius, FieldRange::AtLeast(0));
    visitor.Field("height", height, FieldRange::AtLeast(0));
    visitor.Field("direction", direction, FieldRange::Between(0, 2));
}

ColliderShape CapsuleCollider::WorldShape() const {
    const int axis = std::clamp(direction, 0, 2);  // a value set by code outside 0..2 falls back to an end axis
    const glm::vec3 scale = WorldScale();
    // Direction 1 takes the larger of the z and x scales.
    const float worldRadius = std::abs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Defaults at unit scale give 1 - 0.5 = 0.5. Without the floor, a short height would go
    // negative and swap the ends apart again instead of leaving a sphere.
    const float halfCore = std::max(0.0f, std::abs(height) * scale[axis] * 0.5f - worldRadius);
    glm::vec3 localAxis{0.0f};
    localAxis[axis] = 1.0f;
    // Rotation only, as `halfCore` already carries the scale.
    const glm::vec3 offset = GetTransform().GetRotation() * localAxis * halfCore;
    const glm::vec3 c = WorldCenter();
    return ColliderShape::Capsule(c - offset, c + offset, worldRadius);
}

}  // namespace citadel
