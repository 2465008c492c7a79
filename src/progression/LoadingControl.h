#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"

namespace citadel {

// The loading screen "Loading2": a short pause, then the level list loads `_LevelName`. Every longer transition
// writes the target here and opens the screen, replacing the current scenes or on top of them.
class Text;

// A target the level list refuses is named on the screen, and the main menu opens after a
// moment, running in time again, instead of leaving the player on a loading screen for good.
class LoadingControl : public Component {
    CITADEL_COMPONENT(LoadingControl)
public:
    static constexpr const char* sceneName = "Loading2";
    static constexpr float loadDelay = 0.2f;    // game seconds before the load starts
    static constexpr float failedDelay = 3.0f;  // real seconds a refusal stays on the screen
    static constexpr const char* fallbackLevel = "Start";

    static inline std::string _LevelName;

    Ref<Text> messageText;

    void Fields(FieldVisitor& visitor) override;

    // Writes `levelName` and opens the loading screen.
    static void Open(const std::string& levelName, _LoadSceneMode mode);

private:
    void Start() override;
    Routine LoadRoutine();
    Routine FailedRoutine(std::string reason);
};

}  // namespace citadel
