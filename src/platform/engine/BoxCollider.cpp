#include "platform/engine/BoxCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("size", size);
}

ColliderShape BoxCollider::WorldShape() const {
    // The extents are half the edge lengths, and a negative size counts as positive: (2, -4, 6) at
    // scale 1 gives (1, 2, 3).
    return ColliderShape::Box(WorldCenter(), GetTransform().GetRotation(), glm::abs(size) * WorldScale() * 0.5f);
}

}  // namespace citadel
