/*
 * Registers the component with the component registry; its data needs no code here.
 */
#include "platform/engine/MeshFilter.h"

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(MeshFilter);

}  // namespace citadel
