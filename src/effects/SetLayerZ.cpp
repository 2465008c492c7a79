/*
 * Refreshes the sorting order of its own object's model every frame.
 */
#include "effects/SetLayerZ.h"

#include "effects/DepthSortingOrder.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SetLayerZ);

void SetLayerZ::Fields(FieldVisitor& visitor) { visitor.Field("Ske", Ske); }

// Replaces whatever the field held, so a reference set beforehand doesn't last past this point.
void SetLayerZ::Start() { Ske = GetGameObject().GetComponent<Animator>(); }

void SetLayerZ::Update() { OrderModelByDepth(Ske.Get(), GetTransform()); }

}  // namespace citadel
