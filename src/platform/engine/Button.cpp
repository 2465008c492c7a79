#include "platform/engine/Button.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Button);

void Button::Fields(FieldVisitor& visitor) { visitor.Field("interactable", interactable); }

bool Button::IsInteractable() const { return interactable && CanvasGroup::StateOf(GetGameObject()).interactable; }

void Button::OnPointerClick(const Event&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace citadel
