/*
 * Turns world depth into a sorting order and writes it to the renderer beside an animator.
 */
#include "effects/DepthSortingOrder.h"

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {

int32_t DepthSortingOrder(const Transform& transform) {
    // A z of 1.25 gives -125 and -0.5 gives 50; objects closer than 0.01 may share an order.
    return static_cast<int32_t>(transform.GetPosition().z * -100.0f);
}

void OrderModelByDepth(const Animator* model, const Transform& at) {
    if (model == nullptr) return;
    if (MeshRenderer* mesh = model->GetGameObject().GetComponent<MeshRenderer>())
        mesh->sortingOrder = DepthSortingOrder(at);
}

}  // namespace citadel
