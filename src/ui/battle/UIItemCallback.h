/*
 * Declares a component that holds one callback for each of four pointer events. The owner installs
 * them through the setters, and the handlers then call them with the element's GameObject.
 */
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/PointerHandler.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// Forwards the pointer events of one interface element to the panel that owns it.
class UIItemCallback : public Component, public PointerHandler {
    CITADEL_COMPONENT(UIItemCallback)
public:
    using Callback = std::function<void(GameObject*)>;
    using CallbackInputDependent = std::function<void(GameObject*, int)>;

    // Each event has a single slot, so setting a callback again replaces the earlier one, and an
    // empty function switches the event off.
    void SetEnterCallback(Callback callback) { enterCB = std::move(callback); }
    void SetExitCallback(Callback callback) { exitCB = std::move(callback); }
    // The int is the event's pointer id, which lets the owner match a release to its press.
    void SetDownCallback(CallbackInputDependent callback) { downCB = std::move(callback); }
    void SetUpCallback(CallbackInputDependent callback) { upCB = std::move(callback); }

    void OnPointerEnter(const Event& event) override;
    void OnPointerExit(const Event& event) override;
    void OnPointerDown(const Event& event) override;
    void OnPointerUp(const Event& event) override;

private:
    void Awake() override;

    Callback enterCB;
    Callback exitCB;
    CallbackInputDependent downCB;
    CallbackInputDependent upCB;
    Ref<GameObject> thisObj;
};

}  // namespace citadel
