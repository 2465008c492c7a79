/*
 * Turns main-menu clicks into screen changes, the quit confirmation and quitting. Enabling wires
 * each button through `MenuButton::OnClick` and gathers the subscriptions in `clicks`; disabling
 * drops them. Screens open through `LoadingControl`, and the play button first consults the save
 * store to choose its target.
 */
#include "progression/MenuScript.h"

#include "platform/SaveStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "progression/LoadingControl.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(MenuScript);

void MenuScript::Fields(FieldVisitor& visitor) {
    visitor.Field("ExitCanvas", ExitCanvas);
    visitor.Field("playButton", playButton);
    visitor.Field("exitButton", exitButton);
    visitor.Field("exitConfirmButton", exitConfirmButton);
    visitor.Field("exitCancelButton", exitCancelButton);
    visitor.Field("screenButtons", screenButtons);
}

void MenuScript::OnEnable() {
    clicks.push_back(MenuButton::OnClick(playButton, [this] { CheckNewBie(); }));
    clicks.push_back(MenuButton::OnClick(exitButton, [this] { EnableExit(); }));
    clicks.push_back(MenuButton::OnClick(exitConfirmButton, [this] { ExitBtn(); }));
    clicks.push_back(MenuButton::OnClick(exitCancelButton, [this] {
        if (ExitCanvas) ExitCanvas->SetActive(false);
    }));
    // Each handler captures its own copy of the screen name, so it does not depend on `entry`,
    // which is gone once the loop moves on.
    for (const ScreenButton& entry : screenButtons)
        clicks.push_back(MenuButton::OnClick(entry.button, [this, screen = entry.screen] { GotoScript(screen); }));
}

// `OnEnable` appends a new set each time, so the old one must go here or a re-enabled menu would
// hold two sets.
void MenuScript::OnDisable() { clicks.clear(); }

// The first run always writes "Tutorial"; without it there is nothing sound to decide on.
void MenuScript::CheckNewBie() {
    const SaveStore* save = SaveStore::Current();
    if (save == nullptr || !save->HasKey(SaveKeys::tutorial)) return;
    // A stored value of 0 opens the tutorial; any other value goes to the level select.
    LoadingControl::Open(save->LoadInt(SaveKeys::tutorial) != 0 ? "LevelSelect" : "First Tutorial",
                         _LoadSceneMode::Single);
}

void MenuScript::GotoScript(const std::string& ScreenName) { LoadingControl::Open(ScreenName, _LoadSceneMode::Single); }

void MenuScript::EnableExit() {
    if (ExitCanvas) ExitCanvas->SetActive(true);
}

void MenuScript::ExitBtn() { Application::Quit(); }

void MenuScript::GetGeat() {
    if (SaveStore* save = SaveStore::Current()) save->SaveInt(testGear, SaveKeys::gear);
}

}  // namespace citadel
