/*
 * Flips a switch on click and keeps its mark's enabled state equal to `isOn`, both on each change
 * and whenever the layout finds them apart.
 */
#include "platform/engine/Toggle.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Toggle);

void Toggle::Fields(FieldVisitor& visitor) {
    visitor.Field("isOn", isOn);
    visitor.Field("interactable", interactable);
    visitor.Field("graphic", graphic);
}

bool Toggle::IsInteractable() const { return interactable && CanvasGroup::StateOf(GetGameObject()).interactable; }

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // The mark is updated before the event, so handlers find state and picture in agreement.
    UpdateGraphic();
    onValueChanged.Raise(isOn);
}

bool Toggle::InputsChangedSince(LayoutRecord::Moment) const {
    const Image* mark = graphic.Get();
    // Without a graphic there is nothing to bring in line, so no layout is asked for.
    return mark && mark->IsEnabled() != isOn;
}

void Toggle::UpdateGraphic() {
    if (Image* mark = graphic.Get()) mark->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const Event&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace citadel
