#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Orders the flat pictures standing on the direct children by their depth, once before the first frame: each
// child's mesh renderer (a quad, the engine's sprite) gets the sorting order of the child's world z (see
// DepthSortingOrder). Children without a renderer are skipped.
class SetChildLayer : public Component {
    CITADEL_COMPONENT(SetChildLayer)
public:
    void Start() override;
};

}  // namespace citadel
