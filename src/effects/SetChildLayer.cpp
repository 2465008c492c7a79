/*
 * Gives the renderers on the direct children a sorting order in a single pass at the start.
 */
#include "effects/SetChildLayer.h"

#include <spdlog/spdlog.h>

#include "effects/DepthSortingOrder.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SetChildLayer);

void SetChildLayer::Start() {
    const Transform& transform = GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        const Transform& child = transform.GetChild(i);
        // Each child's own z counts, not the parent's; a child moved or added later isn't ordered
        // again here.
        if (MeshRenderer* sprite = child.GetGameObject().GetComponent<MeshRenderer>())
            sprite->sortingOrder = DepthSortingOrder(child);
    }
    // Counts the children without a renderer too.
    spdlog::info("child num: {}", transform.ChildCount());
}

}  // namespace citadel
