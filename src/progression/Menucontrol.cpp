#include "progression/Menucontrol.h"

#include "battle/core/GameControl.h"
#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "progression/LoadingControl.h"
#include "progression/MenuButton.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Menucontrol);

void Menucontrol::Fields(FieldVisitor& visitor) {
    visitor.Field("PauseCanvas", PauseCanvas);
    visitor.Field("resumeButton", resumeButton);
    visitor.Field("restartButtons", restartButtons);
    visitor.Field("levelSelectButtons", levelSelectButtons);
    visitor.Field("shopButton", shopButton);
    visitor.Field("goToButton", goToButton);
    visitor.Field("goToLevel", goToLevel);
}

void Menucontrol::OnEnable() {
    pauseToggleSub = UIMainControl::OnPauseToggle.Subscribe([this](bool pause) { pause ? PauseFc() : ResumeFc(); });
    clicks.push_back(MenuButton::OnClick(resumeButton, [this] { ResumeFc(); }));
    for (const Ref<GameObject>& button : restartButtons)
        clicks.push_back(MenuButton::OnClick(button, [this] { RestartFc(); }));
    for (const Ref<GameObject>& button : levelSelectButtons)
        clicks.push_back(MenuButton::OnClick(button, [this] { menuFc(); }));
    clicks.push_back(MenuButton::OnClick(shopButton, [this] { ShopBtn(); }));
    clicks.push_back(MenuButton::OnClick(goToButton, [this] { GoToFc(goToLevel); }));
}

void Menucontrol::OnDisable() {
    clicks.clear();
    pauseToggleSub.Reset();
}

// A shop the content does not have yet is not offered: its button would leave the battle for a loading screen that
// never ends.
void Menucontrol::Start() {
    const LevelProfile* levels = LevelProfile::Current();
    if (shopButton && levels != nullptr && !levels->IsAvailable(shopScreen)) shopButton->SetActive(false);
}

void Menucontrol::PauseFc() {
    if (!GameControl::instance || GameControl::IsGameOver()) return;
    GameControl::PauseGame();
    if (PauseCanvas) PauseCanvas->SetActive(true);
}

void Menucontrol::ResumeFc() {
    GameControl::ResumeGame();
    if (PauseCanvas) PauseCanvas->SetActive(false);
}

void Menucontrol::GiftPauseFc() {
    if (!GameControl::IsGameOver()) GameControl::PauseGame();
}

// A restart from the pause screen would otherwise start the new battle frozen at time scale 0.
void Menucontrol::RestartFc() {
    Time::SetTimeScale(1);
    if (LevelProfile* levels = LevelProfile::Current()) levels->ReloadCurrentLevelAsync();
}

void Menucontrol::NextLvFc() {
    const LevelProfile* levels = LevelProfile::Current();
    const bool hasNext = levels != nullptr && levels->HasNextLevel();
    LoadingControl::Open(hasNext ? levels->NextLevelName() : "LevelSelect", _LoadSceneMode::Additive);
}

void Menucontrol::menuFc() {
    Time::SetTimeScale(1);
    LoadingControl::Open("LevelSelect", _LoadSceneMode::Additive);
}

void Menucontrol::ShopBtn() {
    Time::SetTimeScale(1);
    LoadingControl::Open(shopScreen, _LoadSceneMode::Additive);
}

// From the pause screen the time scale is 0: a menu opened at it would never leave, its loading screen waiting
// in game time.
void Menucontrol::GoToFc(const std::string& LevelName) {
    Time::SetTimeScale(1);
    if (LevelProfile* levels = LevelProfile::Current()) levels->LoadLevelAsync(LevelName);
}

}  // namespace citadel
