#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// The stone slab a build platform is drawn as: a slab filling the object's box collider and, just below it, a rim
// that stands out by `border` world units on each side. Built from the collider when the platform wakes, so that
// the slab a tower stands on is always the one that is drawn, whatever size the platform is given.
class PlatformSlab : public Component {
    CITADEL_COMPONENT(PlatformSlab)
public:
    glm::vec4 slabColor{0.68f, 0.66f, 0.6f, 1.0f};
    glm::vec4 rimColor{0.4f, 0.39f, 0.36f, 1.0f};
    float border = 0.15f;  // world units

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
};

}  // namespace citadel
