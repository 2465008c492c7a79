/*
 * Sends one screen report at start, with an empty name when no level profile exists; the class is
 * sent as configured.
 */
#include "services/TrackNameFirebase.h"

#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "services/AnalyticsEvent.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(TrackNameFirebase);

void TrackNameFirebase::Start() {
    const LevelProfile* levels = LevelProfile::Current();
    AnalyticsEvent::Screen(levels != nullptr ? levels->CurrentLevelName() : "", ScreenClass);
}

}  // namespace citadel
