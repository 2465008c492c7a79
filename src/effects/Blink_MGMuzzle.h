#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;
class MeshRenderer;

// A machine gun's muzzle flash while it is enabled: every 0.05 seconds the flash jumps to a random spot around
// half a unit ahead of its parent and switches between shown and hidden.
class Blink_MGMuzzle : public Component {
    CITADEL_COMPONENT(Blink_MGMuzzle)
public:
    static constexpr float blinkSeconds = 0.05f;

    float posOffset = 0.025f;  // units either way on each axis
    Ref<MeshRenderer> ren;     // empty: the renderer of this object
    Ref<GameObject> thisT;     // the object moved; empty: this one

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;

private:
    Routine Blink();
};

}  // namespace citadel
