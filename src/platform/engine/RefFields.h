#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

// Hands `visit` every reference that `component`'s `Fields()` declares, lists included. Copying and renewing a
// tree both keep the references between its members pointing inside it through this one walk.
void VisitRefFields(Component& component, const std::function<void(RefBase&)>& visit);

}  // namespace citadel
