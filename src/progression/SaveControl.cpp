/*
 * Registers `SaveControl`, a component without behaviour, with the component registry.
 */
#include "progression/SaveControl.h"

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SaveControl);

}  // namespace citadel
