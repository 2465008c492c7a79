#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class Text;

// The endless result panel: the wave reached and the Gear it pays, once, when the panel first shows.
class ScoreEndless : public Component {
    CITADEL_COMPONENT(ScoreEndless)
public:
    static constexpr const char* gearPrefix = "You Got: ";

    Ref<Text> TextWave;
    Ref<Text> TextGear;
    Ref<GameObject> leaderboardButton;

    void Fields(FieldVisitor& visitor) override;

    // "Leaderboard05" for "Level 05 EndLess"; empty for any level without a board.
    static std::string LeaderboardOf(const std::string& levelName);
    // The 0-based index of the battle's current wave; 0 without a spawn manager.
    static int CurrentWaveID();

    void CheckLevelLeadboard();

    int GearPaid() const { return gearPaid; }

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    int gearPaid = 0;
    Subscription leaderboardClick;
};

}  // namespace citadel
