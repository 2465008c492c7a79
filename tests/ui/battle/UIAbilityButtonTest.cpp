/*
 * Drives the authored ability bar with simulated touches and checks its labels, button states,
 * energy and refusal messages. Start builds the ability manager first, then the interface
 * controller, event system and canvas with the message panel and bar, and runs one frame. Tests
 * then alternate Tap with simulated time, and read the bar through Label and Interactable and the
 * energy through AbilityManager. Energy starts at 100 and does not refill, so a change in it shows
 * whether an ability was paid for.
 */
#include "ui/battle/UIAbilityButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/abilities/AbilityManager.h"
#include "battle/core/BattleTestScene.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Content.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {
namespace {

using test::kFrame;

// Without target selection a use completes from the button alone, with no tap on the map. Each use
// costs 10, so one use takes the energy from 100 to 90. With `maxUses` left at 0 the button comes
// back after its cooldown and shows no use count.
Ability Instant(const std::string& name, float cooldown, int maxUses = 0) {
    Ability ab;
    ab.name = name;
    ab.cost = 10;
    ab.cooldown = cooldown;
    ab.maxUseCount = maxUses;
    ab.requireTargetSelection = false;
    return ab;
}

// The authored ability bar and message panel over an ability manager holding the abilities a test gives it.
class UIAbilityButtonTest : public ::testing::Test {
protected:
    void TearDown() override { Input::Reset(); }

    void Start(std::vector<Ability> abilities, bool touchMode = false) {
        Screen::SetSize(1280, 720);
        AbilityManager& manager = scene.Add<AbilityManager>("Abilities", [](AbilityManager& m) {
            m.energy = 100;
            m.energyRate = 0;
        });
        // Init runs before the list is replaced, so the test's abilities miss it and are
        // initialised one by one below.
        manager.Init();
        manager.abilityList = std::move(abilities);
        for (Ability& ab : manager.abilityList) ab.Init(manager.GetTransform());
        scene.Add<UIMainControl>("UIMainControl", [&](UIMainControl& c) { c.touchMode = touchMode; });
        scene.Add<EventSystem>("EventSystem");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        Instantiate(*Content::GetTemplate("UI/Messages"), &canvas.GetTransform());
        bar =
            Instantiate(*Content::GetTemplate("UI/AbilityBar"), &canvas.GetTransform()).GetComponent<UIAbilityButton>();
        ASSERT_NE(bar, nullptr);
        scene.engine.Frame(kFrame);
    }

    // Press and release fall in separate frames so that the event system sees both; setting them
    // in one frame would leave it no moment with the finger down.
    void Tap(int buttonID) {
        Input::BeginTouch(0, bar->buttonList.at(buttonID).rectT->GetWorldRect().Center());
        scene.engine.Frame(kFrame);
        Input::EndTouch(0);
        scene.engine.Frame(kFrame);
    }
    std::string Label(int buttonID) const { return bar->buttonList.at(buttonID).label->text; }
    bool Interactable(int buttonID) const { return bar->buttonList.at(buttonID).button->interactable; }

    test::BattleTestScene scene;
    UIAbilityButton* bar = nullptr;
};

TEST(UIAbilityButtonCooldownText, MinutesAboveAMinuteElseSecondsRoundedUp) {
    // Minutes are rounded down, so 130 s is "2m", while seconds are rounded up, so 4.01 s is "5s".
    // Exactly 60 is not above a minute and stays in seconds.
    EXPECT_EQ(UIAbilityButton::CooldownText(61), "1m");
    EXPECT_EQ(UIAbilityButton::CooldownText(130), "2m");
    EXPECT_EQ(UIAbilityButton::CooldownText(60), "60s");
    EXPECT_EQ(UIAbilityButton::CooldownText(0.3f), "1s");
    EXPECT_EQ(UIAbilityButton::CooldownText(4.01f), "5s");
}

TEST_F(UIAbilityButtonTest, OneButtonPerAbilityAndTheAtomBombGetsItsLevelZeroWithoutASave) {
    // The cooldown of 30 and radius of 1 differ from the 120 and 5.5 expected below, so the checks
    // prove that starting the bar replaced them.
    Ability atom = Instant("Atom Bomb", 30);
    atom.aoeRadius = 1;
    Start({atom, Instant("Frost Nova", 20)});
    ASSERT_EQ(bar->buttonList.size(), 2u);
    EXPECT_EQ(bar->buttonList[1].rootObj->name, "AbilityButton2");
    const Ability& bomb = (*AbilityManager::GetAbilityList())[0];
    EXPECT_FLOAT_EQ(bomb.cooldown, 120);
    EXPECT_FLOAT_EQ(bomb.effect.damageMin, 100);
    EXPECT_FLOAT_EQ(bomb.effect.damageMax, 100);
    EXPECT_FLOAT_EQ(bomb.aoeRadius, 5.5f);
    EXPECT_FLOAT_EQ(bomb.effectDelay, 0.8f);
    EXPECT_EQ(bar->lbEnergy->text, "100/100");
    EXPECT_FLOAT_EQ(bar->energyBar->value, 1);
}

TEST_F(UIAbilityButtonTest, AUseCountsTheCooldownDownOnItsButtonUntilItIsReady) {
    // The ability being timed sits at button 1, behind the bomb, and keeps the 3 second cooldown
    // given here.
    Start({Instant("Atom Bomb", 120), Instant("Frost Nova", 3)});
    Tap(1);
    EXPECT_EQ(AbilityManager::GetEnergy(), 90);
    EXPECT_EQ(Label(1), "3s");
    EXPECT_FALSE(Interactable(1));
    EXPECT_TRUE(Interactable(0));
    // About 1.5 s remain, which rounds up to "2s"; the next 1.6 s bring the total to 3.1 and end
    // the cooldown.
    scene.RunSeconds(1.5);
    EXPECT_EQ(Label(1), "2s");
    scene.RunSeconds(1.6);
    EXPECT_EQ(Label(1), "");
    EXPECT_TRUE(Interactable(1));
    Tap(0);
    EXPECT_EQ(Label(0), "2m") << "the atom bomb's 120 s";
    // 120 - 60.5 leaves about 59.5 s, below the minute, so the label changes from minutes to
    // seconds and rounds up to "60s".
    scene.RunSeconds(60.5);
    EXPECT_EQ(Label(0), "60s");
}

TEST_F(UIAbilityButtonTest, ALimitedAbilityShowsItsUsesAndStaysOffOnceSpent) {
    Start({Instant("Atom Bomb", 120), Instant("Field Repair", 1, 1)});
    EXPECT_EQ(Label(1), "1");
    Tap(1);
    // Two seconds outlast the 1 second cooldown, so the button is off because its single use is
    // spent and not because it is still cooling down.
    scene.RunSeconds(2);
    EXPECT_EQ(Label(1), "0");
    EXPECT_FALSE(Interactable(1));
    Tap(1);
    EXPECT_EQ(AbilityManager::GetEnergy(), 90) << "refused: nothing paid";
    // Searches the whole message list so as not to depend on which item took the text. Inactive
    // items are skipped, because their text is not on screen.
    bool refused = false;
    for (const UIMsgItem& item : UIMessage::instance->msgList)
        refused = refused || (item.rootObj->IsActive() && item.label->text == Ability::usageLimitText);
    EXPECT_TRUE(refused) << "the refusal shows on the message panel";
}

TEST_F(UIAbilityButtonTest, InTouchModeTheFirstTapChoosesAndShowsCancelAndTheSecondUses) {
    Start({Instant("Atom Bomb", 120), Instant("Frost Nova", 20)}, true);
    EXPECT_FLOAT_EQ(bar->butCancelCanvasG->alpha, 0);
    // The first tap only records the choice in `currentButtonID`. The second tap on the same
    // button spends the 10 energy and sets the ID back to -1, meaning no button is chosen.
    Tap(1);
    EXPECT_EQ(bar->currentButtonID, 1);
    EXPECT_FLOAT_EQ(bar->butCancelCanvasG->alpha, 1);
    EXPECT_EQ(AbilityManager::GetEnergy(), 100) << "nothing used yet";
    Tap(1);
    EXPECT_EQ(AbilityManager::GetEnergy(), 90);
    EXPECT_EQ(bar->currentButtonID, -1);
    EXPECT_FLOAT_EQ(bar->butCancelCanvasG->alpha, 0);
}

}  // namespace
}  // namespace citadel
