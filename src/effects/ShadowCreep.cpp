/*
 * Places its object at a fixed height below another one each frame.
 */
#include "effects/ShadowCreep.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ShadowCreep);

void ShadowCreep::Fields(FieldVisitor& visitor) {
    visitor.Field("FatherShadow", FatherShadow);
    visitor.Field("FlyHight", FlyHight);
}

void ShadowCreep::Update() {
    // Sets the world position alone and leaves rotation as it is; a creep at y 3 with `FlyHight` 1
    // puts it at y 2.
    if (const GameObject* father = FatherShadow.Get())
        GetTransform().SetPosition(father->GetTransform().GetPosition() - glm::vec3(0, FlyHight, 0));
}

}  // namespace citadel
