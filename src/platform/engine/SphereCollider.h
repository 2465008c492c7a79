/*
 * A ball-shaped collider whose radius is in local units, before the object's scale applies.
 */
#pragma once

#include "platform/engine/Collider.h"

namespace citadel {

class SphereCollider : public Collider {
    CITADEL_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& visitor) override;
    ColliderShape WorldShape() const override;
};

}  // namespace citadel
