#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;

// A main-menu button that opens a screen by name through the loading screen.
struct ScreenButton {
    Ref<GameObject> button;
    std::string screen;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("button", button);
        visitor.Field("screen", screen);
    }
};

// The main menu's navigation: play (the tutorial first, then the level select), screens by name, and quitting
// behind a confirmation.
class MenuScript : public Component {
    CITADEL_COMPONENT(MenuScript)
public:
    static constexpr int testGear = 500000;

    Ref<GameObject> ExitCanvas;  // the quit confirmation
    Ref<GameObject> playButton;
    Ref<GameObject> exitButton;         // shows the confirmation
    Ref<GameObject> exitConfirmButton;  // quits
    Ref<GameObject> exitCancelButton;
    std::vector<ScreenButton> screenButtons;

    void Fields(FieldVisitor& visitor) override;

    void CheckNewBie();
    void GotoScript(const std::string& ScreenName);
    void Load34(const std::string& ScreenName) { GotoScript(ScreenName); }
    void EnableExit();
    void ExitBtn();
    // A tester's button: the balance is replaced, not added to.
    void GetGeat();

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Subscription> clicks;
};

}  // namespace citadel
