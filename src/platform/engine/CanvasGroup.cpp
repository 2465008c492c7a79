/*
 * Combines group settings down the object tree: StateOf recurses up to the root, then Below folds
 * in the groups of each object on the way back.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Fields(FieldVisitor& visitor) {
    visitor.Field("alpha", alpha, FieldRange::Between(0, 1));
    visitor.Field("interactable", interactable);
    visitor.Field("blocksRaycasts", blocksRaycasts);
}

CanvasGroup::State CanvasGroup::State::Below(const GameObject& object) const {
    State state = *this;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled()) continue;
        // An alpha of 0.5 under another 0.5 gives 0.25. The two flags can just be switched off:
        // once false, no group further down turns them on again.
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
    const Transform* parent = object.GetTransform().GetParent();
    const State above = parent ? StateOf(parent->GetGameObject()) : State{};
    return above.Below(object);
}

}  // namespace citadel
