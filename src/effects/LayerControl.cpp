/*
 * Passes this object's depth on to the referenced model anew each frame, so the order follows as
 * it moves.
 */
#include "effects/LayerControl.h"

#include "effects/DepthSortingOrder.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LayerControl);

void LayerControl::Fields(FieldVisitor& visitor) { visitor.Field("Ske", Ske); }

void LayerControl::Update() { OrderModelByDepth(Ske.Get(), GetTransform()); }

}  // namespace citadel
