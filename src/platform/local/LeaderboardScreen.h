#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class Text;

// The screen of the local leaderboards and achievements, opened on top of the running scene: each board's best
// score with its date, then the unlocked achievements. The close button and the back key take it away; opened on
// its own (nothing below to go back to), they open `homeScene` in its place.
class LeaderboardScreen : public Component {
    CITADEL_COMPONENT(LeaderboardScreen)
public:
    Ref<Text> boardsText;
    Ref<Text> achievementsText;
    Ref<GameObject> closeButton;
    std::string homeScene = "Start";

    void Fields(FieldVisitor& visitor) override;
    void Close();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    Subscription closeClick;
};

}  // namespace citadel
