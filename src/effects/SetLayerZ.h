#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Animator;

// Keeps the animated model of its own object ordered by depth: each frame the mesh renderer beside its animator
// gets the sorting order of the object's world z (see DepthSortingOrder). An object without an animator, or
// whose animator has no mesh renderer beside it, is left alone.
class SetLayerZ : public Component {
    CITADEL_COMPONENT(SetLayerZ)
public:
    Ref<Animator> Ske;  // found on this object before the first frame

    void Fields(FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;
};

}  // namespace citadel
