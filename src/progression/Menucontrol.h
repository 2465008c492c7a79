#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;

// The battle's pause menu: the back key and the HUD's menu button pause the battle and show it, through the battle
// interface's pause toggle (`UIMainControl::TogglePause`), which leaves the key to an open panel or an aim; from it
// the player resumes, restarts, or leaves for the level select or the shop.
class Menucontrol : public Component {
    CITADEL_COMPONENT(Menucontrol)
public:
    static constexpr const char* shopScreen = "ShopScreen";

    Ref<GameObject> PauseCanvas;
    Ref<GameObject> resumeButton;
    // The pause screen and the defeat panel both offer these.
    std::vector<Ref<GameObject>> restartButtons;
    std::vector<Ref<GameObject>> levelSelectButtons;
    Ref<GameObject> shopButton;
    Ref<GameObject> goToButton;  // leaves the battle for `goToLevel` without the loading screen
    std::string goToLevel = "Start";

    void Fields(FieldVisitor& visitor) override;

    void PauseFc();
    void ResumeFc();
    void GiftPauseFc();
    void RestartFc();
    void NextLvFc();
    void menuFc();
    void ShopBtn();
    void GoToFc(const std::string& LevelName);
    void OnPauseButton() {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    std::vector<Subscription> clicks;
    Subscription pauseToggleSub;
};

}  // namespace citadel
