// A player's first battle, played through the window's own events: once with the mouse and once with touches as
// SDL delivers them. Every step goes through the shipped scene and its interface, so a panel that is missing,
// hidden or wired to the wrong handler stops the walk where it breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowPointer.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIBuildButton.h"
#include "ui/battle/UIHUD.h"
#include "ui/battle/UITowerView.h"

namespace citadel {
namespace {

using test::kWalkWindow;
using test::Pointer;

class BattleWalkthroughTest : public ::testing::TestWithParam<Pointer> {
protected:
    void SetUp() override {
        Screen::SetSize(static_cast<int>(kWalkWindow.x), static_cast<int>(kWalkWindow.y));
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Level 1"), "");
        Run(0.5);
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
        Time::SetTimeScale(1);
    }

    void Run(double seconds) { test::RunFrames(engine, seconds); }
    // A tap at a screen point (pixels from the bottom-left), pressed for one frame and released the next.
    void Tap(glm::vec2 screenPoint) {
        test::TapThroughTheWindow(engine, GetParam(), screenPoint);
        // Panels fade in and out over a quarter of a second.
        Run(0.4);
    }
    void TapWorld(glm::vec3 world) {
        const glm::vec3 screen = Camera::main()->WorldToScreenPoint(world);
        Tap({screen.x, screen.y});
    }
    void TapElement(const GameObject& element) {
        const RectTransform* rect = element.GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << element.name;
        ASSERT_TRUE(element.IsActive()) << element.name << " is hidden";
        Tap(rect->GetWorldRect().Center());
    }
    static bool OnScreen(const GameObject& element) {
        const RectTransform* rect = element.GetComponent<RectTransform>();
        return element.IsActive() && rect != nullptr &&
               rect->GetWorldRect().Intersect({{0, 0}, kWalkWindow}).Size().y > 0;
    }
    static int FirstTowerOfType(_TowerType type) {
        for (int id = 0; id < BuildManager::instance->GetTowerListCount(); ++id)
            if (BuildManager::instance->GetSampleTower(id)->type == type) return id;
        return -1;
    }
    static int Gold() { return ResourceManager::GetResourceList()[0].value; }

    Engine engine;
};

TEST_P(BattleWalkthroughTest, BuildUpgradeSellCallWavesFastForwardAndSeeTheBattleEnd) {
    ASSERT_NE(UIBuildButton::GetInstance(), nullptr);
    ASSERT_TRUE(UIHUD::instance);
    ASSERT_NE(UITowerView::GetInstance(), nullptr);
    const PlatformTD* platform = engine.Scenes().FindObjectOfType<PlatformTD>();
    ASSERT_NE(platform, nullptr);
    const glm::vec3 buildPoint = platform->GetTransform().GetPosition();

    // A free tile opens the build bar; the gun's button builds there (gold mines wait for the first wave).
    TapWorld(buildPoint);
    const UIBuildButton& bar = *UIBuildButton::GetInstance();
    ASSERT_EQ(bar.activeButtonList.size(), bar.buttonList.size()) << "the build bar did not open with every tower";
    const int gun = FirstTowerOfType(_TowerType::Turret);
    ASSERT_GE(gun, 0);
    const int goldBefore = Gold();
    TapElement(*bar.buttonList[gun].rootObj);
    ASSERT_EQ(BuildManager::instance->GetTowerCount(), 1) << "the build button did not build";
    EXPECT_LT(Gold(), goldBefore);

    // The spawn button calls the first wave; fast-forward doubles the pace.
    TapElement(*UIHUD::instance->butSpawn->rootObj);
    EXPECT_TRUE(GameControl::IsGameStarted());
    TapElement(*UIHUD::instance->butFF->rootObj);
    EXPECT_TRUE(GameControl::IsFastForwardOn());
    Run(3);

    // The tower opens its view; upgrade it, then sell it.
    UnitTower* tower = engine.Scenes().FindObjectOfType<UnitTower>();
    ASSERT_NE(tower, nullptr);
    TapWorld(tower->GetPosition());
    ASSERT_TRUE(UITowerView::IsOn()) << "the tower did not open its view";
    const UITowerView& view = *UITowerView::GetInstance();
    const int levelBefore = tower->level;
    std::vector<int> gift{1000};
    ResourceManager::GainResource(gift);
    TapElement(*view.butUpgradeObj1);
    Run(3);
    UnitTower* upgraded = engine.Scenes().FindObjectOfType<UnitTower>();
    ASSERT_NE(upgraded, nullptr);
    EXPECT_GT(upgraded->level, levelBefore) << "the upgrade button did not upgrade";
    if (!UITowerView::IsOn()) TapWorld(upgraded->GetPosition());
    ASSERT_TRUE(UITowerView::IsOn());
    const int goldBeforeSale = Gold();
    TapElement(*view.butSellObj);
    EXPECT_GT(Gold(), goldBeforeSale) << "the sell button did not refund";
    EXPECT_FALSE(UITowerView::IsOn());
    Run(1);
    EXPECT_EQ(engine.Scenes().FindObjectOfType<UnitTower>(), nullptr);

    // Without towers the creeps get through whenever the next wave is called, and the battle ends in defeat.
    const GameObject& spawnButton = *UIHUD::instance->butSpawn->rootObj;
    for (int second = 0; second < 600 && !GameControl::IsGameOver(); ++second) {
        if (OnScreen(spawnButton)) TapElement(spawnButton);
        Run(1);
    }
    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_FALSE(GameControl::HasPlayerWon());
}

INSTANTIATE_TEST_SUITE_P(Pointers, BattleWalkthroughTest, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         test::PointerName);

}  // namespace
}  // namespace citadel
