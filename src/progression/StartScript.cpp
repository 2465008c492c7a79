/*
 * Prepares the main menu and connects its buttons. Awake sets up the services and applies the
 * saved settings, Start then loads advertisements and brings the balance and achievements up to
 * date, and the click handlers live from OnEnable to OnDisable. The save store is the shared state
 * behind the sound switch, the balance and the achievements. A service or store that is absent
 * only drops its own part of the work.
 */
#include "progression/StartScript.h"

#include <spdlog/spdlog.h>

#include "platform/AdService.h"
#include "platform/AudioController.h"
#include "platform/PlayServices.h"
#include "platform/SaveStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/Achievements.h"
#include "progression/FirstRun.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"
#include "services/AnalyticsEvent.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(StartScript);

void StartScript::Fields(FieldVisitor& visitor) {
    visitor.Field("AudioText", AudioText);
    visitor.Field("AdsObj", AdsObj);
    visitor.Field("audioButton", audioButton);
    visitor.Field("achievementsButton", achievementsButton);
    visitor.Field("leaderboardsButton", leaderboardsButton);
    visitor.Field("facebookButton", facebookButton);
    visitor.Field("gearText", gearText);
    visitor.Field("UserAchive", UserAchive);
    visitor.Field("facebookUrl", facebookUrl);
}

void StartScript::Awake() {
    // Placed before the save store is checked, so the services are initialized even when there is
    // no store and the rest of Awake is left out.
    InitServices();
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    // On a first run the offer keeps the state the scene gives it.
    if (FirstRun::InitMainMenu(*save) && AdsObj) AdsObj->SetActive(save->LoadInt(SaveKeys::ads) == 0);
    // Follows InitMainMenu so that it reads any sound value that call put in the store.
    ApplySound(*save);
}

void StartScript::InitServices() {
    // The IsInitialized checks let the menu be created again without initializing a running
    // service a second time.
    if (AdService* ads = AdService::Current(); ads != nullptr && !ads->IsInitialized()) ads->Initialize();
    if (PlayServices* services = PlayServices::Current(); services != nullptr && !services->IsInitialized())
        services->Initialize();
}

// The achievements are checked whenever the menu opens: that is after every battle's result.
void StartScript::Start() {
    if (AdService* ads = AdService::Current()) {
        ads->LoadRewarded();
        ads->LoadInterstitial();
    }
    Application::vSyncCount = 0;
    Application::targetFrameRate = 60;
    AnalyticsEvent::Log("GameStart");
    if (const PlayServices* services = PlayServices::Current(); services != nullptr && services->IsInitialized())
        spdlog::info("google play service ready! ");
    ShowGear();
    CheckAchivement();
}

void StartScript::OnEnable() {
    subs.push_back(MenuButton::OnClick(audioButton, [this] { AudioControlFc(); }));
    subs.push_back(MenuButton::OnClick(achievementsButton, [this] { AniveBtn(); }));
    subs.push_back(MenuButton::OnClick(leaderboardsButton, [this] { BxhBtn(); }));
    subs.push_back(MenuButton::OnClick(facebookButton, [this] { GoFacebook(); }));
    // The login events are only logged. Their subscriptions sit in the same list as the clicks and
    // end with them.
    if (PlayServices* services = PlayServices::Current()) {
        subs.push_back(services->onLoginSucceeded.Subscribe([] { spdlog::info("google play service done "); }));
        subs.push_back(services->onLoginFailed.Subscribe([] { spdlog::info("google play false "); }));
    }
}

// Without this, enabling the menu again would add a second set of handlers, and one click on the
// sound button would flip the setting twice, back to where it was.
void StartScript::OnDisable() { subs.clear(); }

void StartScript::ShowGear() {
    const SaveStore* save = SaveStore::Current();
    // With no saved balance the label keeps the text it has instead of showing 0.
    if (gearText && save != nullptr && save->HasKey(SaveKeys::gear))
        gearText->text = std::to_string(save->LoadInt(SaveKeys::gear));
}

// Without a saved value UserAchive stays as it was, and the achievements are worked out from that.
// Every earned one is sent on each call, since no record is kept here of those already unlocked.
void StartScript::CheckAchivement() {
    PlayServices* services = PlayServices::Current();
    if (services == nullptr || !services->IsInitialized()) return;
    if (const SaveStore* save = SaveStore::Current(); save != nullptr && save->HasKey(SaveKeys::achivementGear))
        UserAchive = save->LoadInt(SaveKeys::achivementGear);
    for (const std::string& achievement : Achievements::EarnedBy(UserAchive)) services->UnlockAchievement(achievement);
}

void StartScript::AniveBtn() { PlayServices::ShowOrLogIn(&PlayServices::ShowAchievements); }

void StartScript::BxhBtn() { PlayServices::ShowOrLogIn(&PlayServices::ShowAllLeaderboards); }

void StartScript::GoFacebook() { Application::OpenURL(facebookUrl); }

void StartScript::ApplySound(SaveStore& save) {
    const int audio = save.LoadInt(SaveKeys::audio);
    // Any value but 0 or 1 leaves both the label and the volumes untouched, matching
    // AudioControlFc, which refuses to flip such a value.
    if (audio == 0 || audio == 1) ShowSound(audio == 1);
}

void StartScript::AudioControlFc() {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    const int audio = save->LoadInt(SaveKeys::audio);
    if (audio != 0 && audio != 1) return;
    // The local value still holds the old setting, so the new state is on exactly when it was 0: a
    // saved 1 is stored as 0 and shown as off. SaveInt takes the value first and the key second.
    save->SaveInt(audio == 1 ? 0 : 1, SaveKeys::audio);
    ShowSound(audio == 0);
}

// The label is written before the audio controller is looked up, so it follows the switch even
// when there is no controller. Effects and music are switched together, fully on or fully silent.
void StartScript::ShowSound(bool on) {
    if (AudioText) AudioText->text = on ? soundOnText : soundOffText;
    AudioController* audio = AudioController::Current();
    if (audio == nullptr) return;
    audio->SetSFXVolume(on ? 1.0f : 0.0f);
    audio->SetMusicVolume(on ? 1.0f : 0.0f);
}

}  // namespace citadel
