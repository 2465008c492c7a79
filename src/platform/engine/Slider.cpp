/*
 * Maps a pointer position to a value and a value back to anchors. Presses and drags go through
 * `SetValueAt` to `SetValue`, which stores the value and raises the event but moves no element.
 * The fill and handle follow once `InputsChangedSince` sees settings that differ from the applied
 * ones and the layout calls `UpdateVisuals`.
 */
#include "platform/engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Slider);

void Slider::Fields(FieldVisitor& visitor) {
    visitor.Field("minValue", minValue);
    visitor.Field("maxValue", maxValue);
    visitor.Field("value", value);
    visitor.Field("wholeNumbers", wholeNumbers);
    visitor.Field("interactable", interactable);
    visitor.Field("fillRect", fillRect);
    visitor.Field("handleRect", handleRect);
}

bool Slider::IsInteractable() const { return interactable && CanvasGroup::StateOf(GetGameObject()).interactable; }

float Slider::Constrained(float candidate) const {
    // A reversed range is read as the same range, so that a typing slip in a file cannot make every value invalid.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = std::clamp(candidate, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(float newValue) {
    const float constrained = Constrained(newValue);
    // Compared after constraining, so with whole numbers a drag from 3 to 3.2 raises nothing.
    if (constrained == value) return;
    // Stored before the event, so handlers that read the slider see the new value.
    value = constrained;
    onValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a reversed range too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// The fill and the handle are read too: anything else that moved them is undone.
bool Slider::InputsChangedSince(LayoutRecord::Moment since) const {
    const auto moved = [&](const RectTransform* rect) {
        return rect && LayoutRecord::LastChange(rect->GetGameObject()) > since.layout;
    };
    return CurrentSettings() != appliedSettings || moved(fillRect.Get()) || moved(handleRect.Get());
}

void Slider::UpdateVisuals() {
    const float fraction = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the horizontal anchors are driven; the vertical ones keep what the scene gave them.
        fill->SetAnchorMin({0.0f, fill->GetAnchorMin().y});
        fill->SetAnchorMax({fraction, fill->GetAnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Equal left and right anchors pin the handle to one point instead of stretching it.
        handle->SetAnchorMin({fraction, handle->GetAnchorMin().y});
        handle->SetAnchorMax({fraction, handle->GetAnchorMax().y});
    }
}

void Slider::SetValueAt(glm::vec2 screenPoint) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || !IsInteractable()) return;
    const RectTransform::Rect area = rect->GetWorldRect();
    const float width = area.Size().x;
    // In an area starting at x = 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 on a
    // range of 0 to 10. An element without width gives `minValue`.
    const float fraction = width > 0 ? std::clamp((screenPoint.x - area.min.x) / width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::OnPointerDown(const Event& event) { SetValueAt(event.position); }

void Slider::OnPointerDrag(const Event& event) { SetValueAt(event.position); }

}  // namespace citadel
