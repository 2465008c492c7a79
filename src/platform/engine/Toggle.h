#pragma once

#include "platform/engine/EventList.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutDriver.h"
#include "platform/engine/PointerHandler.h"
#include "platform/engine/Ref.h"

namespace citadel {

// An on/off switch flipped by a click while interactable; `graphic` (the check mark) is shown only while on.
class Toggle : public LayoutDriver, public PointerHandler {
    CITADEL_COMPONENT(Toggle)
public:
    bool isOn = true;
    bool interactable = true;
    Ref<Image> graphic;
    EventList<bool> onValueChanged;  // raised with the new state when it changes

    void Fields(FieldVisitor& visitor) override;
    bool IsInteractable() const;

    void SetIsOn(bool on);
    void UpdateGraphic();
    void ApplyLayout() override { UpdateGraphic(); }

    void OnPointerClick(const Event& event) override;

private:
    // The mark's being shown is the one thing the toggle sets, and reading it is as cheap as any record of it.
    bool InputsChangedSince(LayoutRecord::Moment since) const override;
    void KeepSettings() override {}
};

}  // namespace citadel
