/*
 * Hands the current save store to the first-run initialisation on waking, and does nothing without
 * a store.
 */
#include "progression/NewControl.h"

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "progression/FirstRun.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(NewControl);

void NewControl::Awake() {
    if (SaveStore* save = SaveStore::Current()) FirstRun::InitNewControl(*save);
}

}  // namespace citadel
