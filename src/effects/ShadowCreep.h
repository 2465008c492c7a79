#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// A flying creep's shadow: each frame at the creep's position moved `FlyHight` units down. This world stands on
// the x-z plane with y up, so "down" is along y, which drops the shadow onto the ground under the creep whatever
// the creep's own tilt.
class ShadowCreep : public Component {
    CITADEL_COMPONENT(ShadowCreep)
public:
    Ref<GameObject> FatherShadow;  // the creep the shadow follows; nothing moves while it is empty
    float FlyHight = 1;

    void Fields(FieldVisitor& visitor) override;
    void Update() override;
};

}  // namespace citadel
