#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Subscription.h"
#include "progression/StartScript.h"

namespace citadel {

class GameObject;
class Text;

// The endless result panel: the wave reached and the Gear it pays, once, when the panel first shows.
class ScoreEndless : public Component {
    CITADEL_COMPONENT(ScoreEndless)
public:
    static constexpr const char* gearPrefix = "You Got: ";
    static constexpr const char* capturedText = "ShareFB: the screen was captured, {}x{} pixels";

    Ref<Text> TextWave;
    Ref<Text> TextGear;
    Ref<GameObject> leaderboardButton;
    Ref<GameObject> shareButton;
    std::string facebookUrl = StartScript::communityPage;  // where a shared result is posted

    void Fields(FieldVisitor& visitor) override;

    // "Leaderboard05" for "Level 05 EndLess"; empty for any level without a board.
    static std::string LeaderboardOf(const std::string& levelName);
    // The 0-based index of the battle's current wave; 0 without a spawn manager.
    static int CurrentWaveID();

    void CheckLevelLeadboard();
    // Captures the screen once this frame is drawn, then opens the community page to post it on.
    void ShareFB();
    // The last capture; empty before one, or where nothing is drawn.
    const ScreenImage& LastCapture() const { return lastCapture; }

    int GearPaid() const { return gearPaid; }

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    int gearPaid = 0;
    std::vector<Subscription> clicks;
    ScreenImage lastCapture;
};

}  // namespace citadel
