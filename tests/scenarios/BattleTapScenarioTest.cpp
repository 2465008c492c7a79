// Taps on the shipped "Level 1" as a player makes them: on the parts of a tower's model, at the very edge of a
// platform, presses that turn into pans, and taps under the pause screen. The panels they open or leave closed are
// the interface's own.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "battle/core/GameControl.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "progression/Menucontrol.h"
#include "ui/battle/UIBuildButton.h"
#include "ui/battle/UIHUD.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UITowerView.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BattleTapScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Level 1"), "");
        Run(0.5f);
        platform = engine.Scenes().FindObjectOfType<PlatformTD>();
        ASSERT_NE(platform, nullptr);
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
        Time::SetTimeScale(1);
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }
    static glm::vec2 OnScreen(glm::vec3 world) {
        const glm::vec3 point = Camera::main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    void Click(glm::vec2 at) {
        Input::SetMousePosition(at);
        Input::PressMouseButton(0);
        engine.Frame(kFrame);
        Input::ReleaseMouseButton(0);
        engine.Frame(kFrame);
        Run(0.4f);
    }
    void PressBack() {
        Input::PressKey(_KeyCode::Escape);
        engine.Frame(kFrame);
        Input::ReleaseKey(_KeyCode::Escape);
        Run(0.4f);
    }
    static bool BuildBarOffers() {
        const UIBuildButton& bar = *UIBuildButton::GetInstance();
        return bar.buildInfo.has_value() && !bar.activeButtonList.empty() &&
               bar.GetTransform().GetLocalPosition().y == 0;
    }
    // A gun built on the platform's centre tile and finished.
    UnitTower& BuildGun() {
        BuildManager& manager = *BuildManager::instance.Get();
        BuildInfo info;
        manager.CheckBuildPoint(glm::vec3(OnScreen(platform->GetTransform().GetPosition()), 0), info);
        int gun = -1;
        for (int id = 0; id < manager.GetTowerListCount() && gun < 0; ++id)
            if (manager.GetSampleTower(id)->type == _TowerType::Turret) gun = id;
        EXPECT_EQ(manager.BuildTower(gun, &info), "");
        Run(3);
        UnitTower* built = nullptr;
        for (UnitTower* tower : engine.Scenes().FindObjectsOfType<UnitTower>())
            if (!tower->isSampleTower) built = tower;
        EXPECT_NE(built, nullptr);
        return *built;
    }

    // A screen point on a free tile that the given panel does not cover: the pause screen's buttons lie over the
    // middle of the map, and a tap on one of them would leave the battle.
    static std::optional<glm::vec2> FreeTileBeside(const Transform* panel) {
        if (panel == nullptr) return std::nullopt;
        const RectTransform::Rect covered = panel->GetGameObject().GetComponent<RectTransform>()->GetWorldRect();
        const BuildManager& manager = *BuildManager::instance.Get();
        BuildInfo info;
        for (int y = 20; y < Screen::Height(); y += 20)
            for (int x = 20; x < Screen::Width(); x += 20) {
                const glm::vec2 point(x, y);
                if (covered.Contains(point)) continue;
                manager.CheckBuildPoint(glm::vec3(point, 0), info);
                if (info.status == _TileStatus::Available) return point;
            }
        return std::nullopt;
    }

    Engine engine;
    PlatformTD* platform = nullptr;
};

// The highest part of the model is its turret or its crown, well above the collider at its foot.
TEST_F(BattleTapScenarioTest, ATapOnAnyPartOfATowersModelSelectsIt) {
    UnitTower& tower = BuildGun();
    const MeshRenderer* top = nullptr;
    float topY = -std::numeric_limits<float>::infinity();
    for (const MeshRenderer* part : tower.GetGameObject().GetComponentsInChildren<MeshRenderer>())
        if (part->GetTransform().GetPosition().y > topY) {
            top = part;
            topY = part->GetTransform().GetPosition().y;
        }
    ASSERT_NE(top, nullptr);
    ASSERT_GT(topY - tower.GetPosition().y, 1.0f) << "the model has no raised part to tap";

    Click(OnScreen(top->GetTransform().GetPosition()));
    EXPECT_EQ(UIMainControl::GetSelectedTower(), &tower);
    EXPECT_TRUE(UITowerView::IsOn());
    EXPECT_FALSE(BuildBarOffers()) << "the tile behind the turret opened the build bar";
}

TEST_F(BattleTapScenarioTest, APanThatStartsOnAPlatformOrATowerOpensNothing) {
    const UnitTower& tower = BuildGun();
    for (const glm::vec3 start : {platform->GetTransform().GetPosition() + glm::vec3(3, 0, 0), tower.GetPosition()}) {
        const glm::vec3 cameraBefore = Camera::main()->GetTransform().GetPosition();
        const glm::vec2 from = OnScreen(start);
        Input::SetMousePosition(from);
        Input::PressMouseButton(0);
        engine.Frame(kFrame);
        EXPECT_FALSE(BuildBarOffers()) << "a press alone opens nothing";
        for (int step = 1; step <= 10; ++step) {
            Input::SetMousePosition(from + glm::vec2(step * 12, step * 6));
            engine.Frame(kFrame);
        }
        Input::ReleaseMouseButton(0);
        engine.Frame(kFrame);
        Run(0.4f);
        EXPECT_NE(Camera::main()->GetTransform().GetPosition(), cameraBefore) << "the drag moved the view";
        EXPECT_FALSE(BuildBarOffers());
        EXPECT_FALSE(UITowerView::IsOn());
    }
    // A tap after the pan still works.
    Click(OnScreen(tower.GetPosition()));
    EXPECT_TRUE(UITowerView::IsOn());
}

// The platform's rim: a hit on its top right at the edge, or on the side that faces the camera, lies on the
// platform's boundary, where rounding to a cell centre went half a cell outwards, onto the road.
TEST_F(BattleTapScenarioTest, AClickOnAPlatformsEdgeBuildsOnThePlatformNeverBeyondIt) {
    int onPlatform = 0;
    for (const PlatformTD* each : engine.Scenes().FindObjectsOfType<PlatformTD>()) {
        const Transform& transform = each->GetTransform();
        const glm::vec3 half = transform.GetLocalScale() * 0.5f;
        for (const float y : {0.1f, 0.0f})
            for (const glm::vec3 edge : {glm::vec3(half.x, y, 0), glm::vec3(-half.x, y, 0), glm::vec3(0, y, half.z),
                                         glm::vec3(0, y, -half.z)}) {
                SCOPED_TRACE(testing::Message()
                             << each->GetGameObject().name << " " << edge.x << ", " << edge.y << ", " << edge.z);
                BuildInfo info;
                BuildManager::instance->CheckBuildPoint(glm::vec3(OnScreen(transform.GetPosition() + edge), 0), info);
                if (info.status != _TileStatus::Available) continue;
                ++onPlatform;
                // Platforms meet at corners: the tile belongs to the platform the click hit.
                const Transform& hit = info.platform->GetTransform();
                const glm::vec3 local = info.position - hit.GetPosition();
                EXPECT_LT(std::abs(local.x), hit.GetLocalScale().x * 0.5f) << "the tile is beyond the platform";
                EXPECT_LT(std::abs(local.z), hit.GetLocalScale().z * 0.5f) << "the tile is beyond the platform";
            }
    }
    EXPECT_GE(onPlatform, 6) << "the rims' clicks should reach the platforms";

    // Platform3's side towards the road the path turns on, as the camera sees it.
    const PlatformTD& facingRoad =
        *engine.Scenes().GetActiveScene()->FindByPath("Platforms/Platform3")->GetComponent<PlatformTD>();
    const Transform& transform = facingRoad.GetTransform();
    const float halfX = transform.GetLocalScale().x * 0.5f;
    Click(OnScreen(transform.GetPosition() - glm::vec3(halfX, 0, 0)));
    const UIBuildButton& bar = *UIBuildButton::GetInstance();
    ASSERT_TRUE(bar.buildInfo.has_value());
    ASSERT_EQ(bar.buildInfo->platform.Get(), &facingRoad);
    EXPECT_LT(std::abs(bar.buildInfo->position.x - transform.GetPosition().x), halfX)
        << "the build bar offers a tile on the road";
}

// The pause screen stands over the whole battle: time stops, the map under it takes no tap, and the back key or the
// HUD's menu button pause once and resume; while a tower's panel is open the key closes the panel instead.
TEST_F(BattleTapScenarioTest, ThePauseScreenStopsTheBattleAndTakesEveryTapUntilTheBackKeyResumesIt) {
    UnitTower& gun = BuildGun();
    const Menucontrol* menu = engine.Scenes().FindObjectOfType<Menucontrol>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->PauseCanvas);
    const GameObject* menuButton = UIHUD::instance ? UIHUD::instance->butMenuObj.Get() : nullptr;
    ASSERT_NE(menuButton, nullptr);
    auto expectPaused = [&](bool paused, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(GameControl::IsGamePaused(), paused);
        EXPECT_EQ(Time::TimeScale(), paused ? 0 : 1);
        EXPECT_EQ(menu->PauseCanvas->IsActiveSelf(), paused);
    };

    PressBack();
    expectPaused(true, "the back key pauses");
    const std::optional<glm::vec2> freeTile = FreeTileBeside(menu->PauseCanvas->GetTransform().Find("Panel"));
    ASSERT_TRUE(freeTile.has_value()) << "no free tile shows beside the pause panel";
    Click(*freeTile);
    EXPECT_FALSE(BuildBarOffers()) << "a tap under the pause screen reached the map";
    expectPaused(true, "a tap beside the pause panel leaves it");
    PressBack();
    expectPaused(false, "a second press resumes");

    Click(OnScreen(gun.GetPosition()));
    ASSERT_TRUE(UITowerView::IsOn());
    PressBack();
    EXPECT_FALSE(UITowerView::IsOn());
    expectPaused(false, "the open panel keeps the back key");

    Click(menuButton->GetComponent<RectTransform>()->GetWorldRect().Center());
    expectPaused(true, "the menu button pauses once");
    PressBack();
    expectPaused(false, "and the back key resumes");
}

}  // namespace
}  // namespace citadel
