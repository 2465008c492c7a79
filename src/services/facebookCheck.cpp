/*
 * Makes one activation report through the attribution service at start, or none when there is no
 * service.
 */
#include "services/facebookCheck.h"

#include "platform/Attribution.h"
#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(facebookCheck);

void facebookCheck::Start() {
    if (Attribution* attribution = Attribution::Current()) attribution->ReportAppActivation();
}

}  // namespace citadel
