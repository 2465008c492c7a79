#pragma once

#include "platform/engine/Collider.h"

namespace citadel {

// A cylinder with hemispherical ends along local axis `direction` (0 x, 1 y, 2 z); `height` includes the ends,
// so a height below twice the radius leaves a sphere.
class CapsuleCollider : public Collider {
    CITADEL_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;
    int32_t direction = 1;

    void Fields(FieldVisitor& visitor) override;
    ColliderShape WorldShape() const override;
};

}  // namespace citadel
