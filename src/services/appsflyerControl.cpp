/*
 * Sets up the attribution service once at start, if there is one. The key and application
 * identifier go in before the service starts, and the event follows last.
 */
#include "services/appsflyerControl.h"

#include "platform/Attribution.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(appsflyerControl);

void appsflyerControl::Start() {
    Attribution* attribution = Attribution::Current();
    if (attribution == nullptr) return;
    attribution->Initialize(devKey, Application::identifier);
    attribution->Start();
    attribution->SendEvent("StartGame", {{"ok", "300"}, {"okokok ", ""}});
}

}  // namespace citadel
