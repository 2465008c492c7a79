#pragma once

#include "platform/engine/EventList.h"
#include "platform/engine/LayoutDriver.h"
#include "platform/engine/PointerHandler.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"

namespace citadel {

// A value between `minValue` and `maxValue` shown left to right across the element: the fill element spans from
// the left edge to the value and the handle element sits at it. Pressing or dragging on the slider (while
// interactable) sets the value under the pointer.
class Slider : public LayoutDriver, public PointerHandler {
    CITADEL_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList<float> onValueChanged;  // raised with the new value when it changes

    void Fields(FieldVisitor& visitor) override;
    bool IsInteractable() const;

    // Clamps (and rounds, with `wholeNumbers`) the value; raises `onValueChanged` when it changed.
    void SetValue(float newValue);
    // The value as a fraction 0..1 of the range (0 for an empty range).
    float NormalizedValue() const;
    // Stretches the fill and moves the handle to the value.
    void UpdateVisuals();
    void ApplyLayout() override { UpdateVisuals(); }

    void OnPointerDown(const Event& event) override;
    void OnPointerDrag(const Event& event) override;
    bool HandlesDrag() const override { return true; }

private:
    struct Settings {
        float minValue;
        float maxValue;
        float value;
        Ref<RectTransform> fillRect;
        Ref<RectTransform> handleRect;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const { return {minValue, maxValue, value, fillRect, handleRect}; }
    bool InputsChangedSince(LayoutRecord::Moment since) const override;
    void KeepSettings() override { appliedSettings = CurrentSettings(); }
    float Constrained(float candidate) const;
    void SetValueAt(glm::vec2 screenPoint);

    Settings appliedSettings{};
};

}  // namespace citadel
