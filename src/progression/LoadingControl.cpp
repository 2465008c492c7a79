#include "progression/LoadingControl.h"

#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LoadingControl);

void LoadingControl::Fields(FieldVisitor& visitor) { visitor.Field("messageText", messageText); }

void LoadingControl::Open(const std::string& levelName, _LoadSceneMode mode) {
    _LevelName = levelName;
    Engine::Current().Scenes().LoadScene(sceneName, mode);
}

void LoadingControl::Start() { StartRoutine(LoadRoutine()); }

// Reads the name after the wait, so the screen opens whatever was written last before it appeared.
Routine LoadingControl::LoadRoutine() {
    co_await Seconds(loadDelay);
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
    if (LevelProfile* levels = LevelProfile::Current()) levels->LoadLevel(fallbackLevel);
}

}  // namespace citadel
