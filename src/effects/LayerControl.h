#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Animator;

// Orders the animated model `Ske` (which may stand on another object) by the depth of this object: each frame
// the mesh renderer beside that animator gets the sorting order of this object's world z (see
// DepthSortingOrder). Nothing happens while `Ske` is empty or has no mesh renderer beside it.
class LayerControl : public Component {
    CITADEL_COMPONENT(LayerControl)
public:
    Ref<Animator> Ske;

    void Fields(FieldVisitor& visitor) override;
    void Update() override;
};

}  // namespace citadel
