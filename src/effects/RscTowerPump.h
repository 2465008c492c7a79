#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;
class Transform;

// The bouncing pump of a resource tower: the object dips from where it was placed to `mag` units below it and
// back, every π / `speed` seconds of game time.
class RscTowerPump : public Component {
    CITADEL_COMPONENT(RscTowerPump)
public:
    float speed = 5;
    float mag = 1;           // units
    glm::vec3 origin{0.0f};  // the local position the pump rests at, taken before the first frame
    Ref<GameObject> thisT;   // the object moved; empty: this one

    void Fields(FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;

private:
    Transform& Target() const;
};

}  // namespace citadel
