#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/engine/PointerHandler.h"

namespace citadel {

// Raises `onClick` when clicked while interactable (itself and every canvas group above it).
class Button : public Component, public PointerHandler {
    CITADEL_COMPONENT(Button)
public:
    bool interactable = true;
    EventList<> onClick;

    void Fields(FieldVisitor& visitor) override;
    bool IsInteractable() const;

    void OnPointerClick(const Event& event) override;
};

}  // namespace citadel
