/*
 * Sends a single screen report at start; without a level profile it still goes out, under an empty
 * name.
 */
#include "services/FireBaseCheck.h"

#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "services/AnalyticsEvent.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(FireBaseCheck);

void FireBaseCheck::Start() {
    const LevelProfile* levels = LevelProfile::Current();
    AnalyticsEvent::Screen(levels != nullptr ? levels->CurrentLevelName() : "", "Ingame");
}

}  // namespace citadel
