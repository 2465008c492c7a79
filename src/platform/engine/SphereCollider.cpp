/*
 * Builds a sphere collider's world shape from its local radius.
 */
#include "platform/engine/SphereCollider.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", radius, FieldRange::AtLeast(0));
}

ColliderShape SphereCollider::WorldShape() const {
    const glm::vec3 scale = WorldScale();
    const glm::vec3 c = WorldCenter();
    // A capsule whose ends coincide is a sphere. The largest axis scale counts: radius 0.5 under
    // scale (1, 2, 1) becomes 1.
    return ColliderShape::Capsule(c, c, std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace citadel
