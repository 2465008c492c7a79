/*
 * Binds a pooled health bar to one unit at a time. `SetUnit` takes the unit and wakes the object;
 * from then on `LateUpdate` follows the unit or, once it is done, clears `unit` and takes it off
 * the manager's list. The empty `unit` is what the manager reads as a free bar.
 */
#include "ui/battle/UIUnitOverlay.h"

#include <optional>

#include "battle/units/Unit.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "ui/battle/UIScreenPoint.h"
#include "ui/battle/UIUnitOverlayManager.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIUnitOverlay);

void UIUnitOverlay::Fields(FieldVisitor& visitor) {
    visitor.Field("sliderHP", sliderHP);
    visitor.Field("sliderShield", sliderShield);
}

void UIUnitOverlay::Awake() {
    thisObj = GetGameObject();
    rectT = GetComponent<RectTransform>();
}

void UIUnitOverlay::SetUnit(Unit& newUnit) {
    unit = newUnit;
    if (sliderShield) sliderShield->GetGameObject().SetActive(newUnit.GetFullShield() > 0);
    GetGameObject().SetActive(true);  // wakes a bar that has never shown: `thisObj` is set from then on
}

void UIUnitOverlay::LateUpdate() {
    if (!unit) {
        // Nothing is taken off the list here: the manager drops entries whose unit is gone at the
        // next damage.
        thisObj->SetActive(false);
    } else if (UnitDone()) {
        Release();
    } else {
        Follow(*unit);
    }
}

bool UIUnitOverlay::UnitDone() const {
    return unit->IsDestroyed() || (unit->HP >= unit->GetFullHP() && unit->shield >= unit->GetFullShield());
}

void UIUnitOverlay::Release() {
    // The unit comes off the list first, while `unit` can still be dereferenced.
    UIUnitOverlayManager::RemoveUnit(*unit);
    unit = nullptr;
    thisObj->SetActive(false);
}

void UIUnitOverlay::Follow(const Unit& target) {
    const glm::vec3 above = target.GetTransform().GetPosition() + glm::vec3(0, kHeightAboveUnit, 0);
    // Without a canvas position the bar stays where it was.
    if (std::optional<glm::vec3> at = UIScreenPoint::CanvasPosition(above)) GetTransform().SetLocalPosition(*at);
    if (sliderHP) sliderHP->SetValue(target.HP / target.GetFullHP());
    if (sliderShield && target.GetFullShield() > 0) sliderShield->SetValue(target.shield / target.GetFullShield());
}

}  // namespace citadel
