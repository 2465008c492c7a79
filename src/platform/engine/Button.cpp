/*
 * Answers a pointer click with a sound and then the onClick event, provided that the button and
 * the canvas groups at or above its object allow it.
 */
#include "platform/engine/Button.h"

#include "platform/AudioController.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Button);

void Button::Fields(FieldVisitor& visitor) {
    visitor.Field("interactable", interactable);
    visitor.Field("clickSound", clickSound);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::StateOf(GetGameObject()).interactable; }

void Button::OnPointerClick(const Event&) {
    if (!IsInteractable()) return;
    // The sound is requested before the listeners run, so a clickSound they change counts from the
    // next click.
    AudioController::PlayCurrent(clickSound);
    onClick.Raise();
}

}  // namespace citadel
