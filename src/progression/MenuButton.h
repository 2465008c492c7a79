#pragma once

#include <functional>

#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;

// Menu screens name their buttons' objects in fields and wire them when enabled.
class MenuButton {
public:
    // An object without a `Button` (or an empty field) is simply not wired: the screen then lacks that button.
    static Subscription OnClick(const Ref<GameObject>& buttonObj, std::function<void()> handler);
};

}  // namespace citadel
