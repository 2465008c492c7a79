#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// A flying creep's shadow: each frame at the creep's position moved `FlyHight` units back along z.
class ShadowCreep : public Component {
    CITADEL_COMPONENT(ShadowCreep)
public:
    Ref<GameObject> FatherShadow;  // the creep the shadow follows; nothing moves while it is empty
    float FlyHight = 1;

    void Fields(FieldVisitor& visitor) override;
    void Update() override;
};

}  // namespace citadel
