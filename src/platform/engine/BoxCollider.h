#pragma once

#include "platform/engine/Collider.h"

namespace citadel {

// A box turned with its object; `size` is the full edge length per local axis.
class BoxCollider : public Collider {
    CITADEL_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1, 1, 1};

    void Fields(FieldVisitor& visitor) override;
    ColliderShape WorldShape() const override;
};

}  // namespace citadel
