#include "progression/LoadingControl.h"

#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LoadingControl);

void LoadingControl::Fields(FieldVisitor& visitor) { visitor.Field("messageText", messageText); }

void LoadingControl::Open(const std::string& levelName, _LoadSceneMode mode) {
    _LevelName = levelName;
    Engine::Current().Scenes().LoadScene(sceneName, mode);
}

void LoadingControl::Start() { StartRoutine(LoadRoutine()); }

// Reads the name after the wait, so the screen opens whatever was written last before it appeared. Over a battle
// whose time stands still the wait is in real time: game time would never pass, and the screen would stay for good.
Routine LoadingControl::LoadRoutine() {
    if (Time::TimeScale() > 0)
        co_await Seconds(loadDelay);
    else
        co_await RealSeconds(loadDelay);
    LevelProfile* levels = LevelProfile::Current();
    if (levels == nullptr) co_return;
    std::string reason = levels->LoadLevelAsync(_LevelName);
    // A broken scene file is found while it is built, a few frames on; this screen is replaced once it loads.
    while (reason.empty()) {
        co_await NextFrame{};
        reason = levels->AsyncLoadError();
    }
    StartRoutine(FailedRoutine(reason));
}

Routine LoadingControl::FailedRoutine(std::string reason) {
    if (messageText) messageText->text = reason + ". Back to the main menu...";
    co_await RealSeconds(failedDelay);
    Time::SetTimeScale(1);  // the main menu runs in time, whatever the screen that sent the player here had set
    if (LevelProfile* levels = LevelProfile::Current()) levels->LoadLevel(fallbackLevel);
}

}  // namespace citadel
