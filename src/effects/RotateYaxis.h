#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// Spins its object about the world's vertical axis, `speed` × 35 degrees a second of game time.
class RotateYaxis : public Component {
    CITADEL_COMPONENT(RotateYaxis)
public:
    static constexpr float degreesPerSpeed = 35;

    float speed = 5;
    Ref<GameObject> thisT;  // the object moved; empty: this one

    void Fields(FieldVisitor& visitor) override;
    void Update() override;
};

}  // namespace citadel
