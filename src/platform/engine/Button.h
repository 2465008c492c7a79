#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/engine/PointerHandler.h"

namespace citadel {

// Raises `onClick` when clicked while interactable (itself and every canvas group above it), and plays
// `clickSound` through the current audio controller so that every tap that does something is heard.
class Button : public Component, public PointerHandler {
    CITADEL_COMPONENT(Button)
public:
    static constexpr const char* defaultClickSound = "Click";

    bool interactable = true;
    std::string clickSound = defaultClickSound;  // empty: a silent button
    EventList<> onClick;

    void Fields(FieldVisitor& visitor) override;
    bool IsInteractable() const;

    void OnPointerClick(const Event& event) override;
};

}  // namespace citadel
