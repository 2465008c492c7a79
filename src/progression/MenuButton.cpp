/*
 * Finds the `Button` on an object, subscribes the handler to its clicks and hands the resulting
 * subscription to the caller to hold.
 */
#include "progression/MenuButton.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"

namespace citadel {

Subscription MenuButton::OnClick(const Ref<GameObject>& buttonObj, std::function<void()> handler) {
    Button* button = buttonObj ? buttonObj->GetComponent<Button>() : nullptr;
    if (button == nullptr) return {};
    return button->onClick.Subscribe(std::move(handler));
}

}  // namespace citadel
