#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class SaveStore;
class Text;

// The main menu: the first-run values of the save store and the saved sound switch when it is created; then the
// services (advertisements loaded, analytics told), the sound button, the achievements earned so far, the
// leaderboard and achievement screens and the community page.
class StartScript : public Component {
    CITADEL_COMPONENT(StartScript)
public:
    static constexpr const char* soundOnText = "Sound On";
    static constexpr const char* soundOffText = "Sound Off";

    Ref<Text> AudioText;     // the sound button's label
    Ref<GameObject> AdsObj;  // the remove-advertisements offer
    Ref<GameObject> audioButton;
    Ref<GameObject> achievementsButton;
    Ref<GameObject> leaderboardsButton;
    Ref<GameObject> facebookButton;
    Ref<Text> gearText;  // the balance, for the player's eyes
    int UserAchive = 0;  // the last loaded "AchivementGear"
    static constexpr const char* communityPage = "https://www.facebook.com/groups/citadel.td";
    std::string facebookUrl = communityPage;

    void Fields(FieldVisitor& visitor) override;

    void CheckAchivement();
    void AniveBtn();
    void BxhBtn();
    void GoFacebook();
    void UnlockFc() {}
    void ConnectBtn() {}
    void OnPlayerConnected() {}
    void OnPlayerDisconnected() {}

    // The sound button: flips "Audio" between 1 and 0; any other saved value is left alone.
    void AudioControlFc();

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ApplySound(SaveStore& save);
    void ShowSound(bool on);

    static void InitServices();
    void ShowGear();

    std::vector<Subscription> subs;
};

}  // namespace citadel
