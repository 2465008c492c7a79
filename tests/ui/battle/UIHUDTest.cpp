/*
 * Drives the battle HUD inside a real scene and checks what its labels and buttons end up showing.
 * HudScene builds the controllers, instantiates the authored HUD under a canvas and runs one
 * frame, so that a test starts from a HUD that has already begun its work. From there a test
 * raises a Citadel event, clicks a button or changes a value through a controller's static call,
 * then reads the label back. Most of those changes are expected to arrive within the call itself,
 * while the countdown needs a further frame.
 */
#include "ui/battle/UIHUD.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "AllocationCount.h"
#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Content.h"
#include "platform/engine/Image.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {
namespace {

using test::kFrame;

// A battle with life, resources, optionally a spawn manager, the interface controller and the authored HUD.
struct HudScene {
    // The base life of 20 is set before authorControl runs, so a test can override it. An empty
    // authorSpawn leaves the spawn manager out altogether, which is how the case without a known
    // wave total is made.
    explicit HudScene(const std::function<void(GameControl&)>& authorControl = {},
                      const std::function<void(SpawnManager&)>& authorSpawn = {}) {
        Screen::SetSize(1280, 720);
        scene.Add<ResourceManager>("ResourceManager");
        scene.Add<GameControl>("GameControl", [&](GameControl& control) {
            control.playerLife = 20;
            if (authorControl) authorControl(control);
        });
        if (authorSpawn) scene.Add<SpawnManager>("SpawnManager", authorSpawn);
        scene.Add<UIMainControl>("UIMainControl");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject* prefab = Content::GetTemplate("UI/HUD");
        // hud stays null when the template is missing or carries no UIHUD; the start test asserts
        // on that before it reads any label.
        if (prefab != nullptr) hud = Instantiate(*prefab, &canvas.GetTransform()).GetComponent<UIHUD>();
        scene.engine.Frame(kFrame);
    }
    // The time scale is static and outlives the scene, so a test that fast-forwards would
    // otherwise speed up the ones after it.
    ~HudScene() { Time::SetTimeScale(1); }
    static std::string TextOf(const Ref<Text>& text) { return text->text; }
    // Raises the click event directly, so neither the pointer nor hit testing takes part and the
    // effect is there when the call returns.
    static void Click(const Ref<GameObject>& buttonObj) { buttonObj->GetComponent<Button>()->onClick.Raise(); }
    // The button may be taken away by deactivating it or by moving it off its place; being in
    // sight means active and at local zero, so either way counts as gone.
    bool SpawnButtonInSight() const {
        return hud->butSpawnObj->IsActiveSelf() && hud->butSpawnObj->GetTransform().GetLocalPosition() == glm::vec3(0);
    }

    test::BattleTestScene scene;
    UIHUD* hud = nullptr;
};

// Returns the authoring step for a spawn manager with `count` waves. The arguments are captured by
// value because the returned function runs after this call has ended.
std::function<void(SpawnManager&)> Waves(int count, _SpawnLimit limit, _SpawnMode mode = _SpawnMode::WaveCleared) {
    return [=](SpawnManager& manager) {
        // Each wave needs a creep: one without would be left out when the battle starts.
        manager.waveList.resize(static_cast<size_t>(count));
        // Indexing the first sub-wave relies on a newly made Wave already holding one.
        for (Wave& wave : manager.waveList) wave.subWaveList[0].unit = Content::GetTemplate("Creeps/Basic");
        manager.spawnLimit = limit;
        manager.spawnMode = mode;
    };
}

TEST(UIHUDTest, TheTimerShowsWholeMinutesFromAMinuteOnAndOneDecimalBelow) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The raw seconds pick the format, not the rounded ones: 59.96 is below a minute, so it takes
    // the decimal form and rounds up to 60.0s. 75 / 60 = 1.25 shows as 1m. Zero and below give an
    // empty text, which must also wipe what the string held before.
    const Case cases[] = {
        {75, "Next Wave in 1m"},
        {125, "Next Wave in 2m"},
        {60, "Next Wave in 1m"},
        {59.96f, "Next Wave in 60.0s"},
        {12.34f, "Next Wave in 12.3s"},
        {0, ""},
        {-1, ""},
    };
    // One text written over and over, as the label's is every frame: once it has held the longest, no more room.
    std::string text = "an earlier text";
    for (const Case& c : cases) {
        UIHUD::TimerText(c.seconds, text);
        EXPECT_EQ(text, c.text) << c.seconds;
    }
    // Counting starts after the first pass has grown the string to its longest text. The second
    // pass leaves the expectations out, as they could allocate themselves.
    const uint64_t before = bench::AllocationCount();
    for (const Case& c : cases) UIHUD::TimerText(c.seconds, text);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

TEST(UIHUDTest, StartShowsTheSceneTheTimerAndHidesThePerkButtonWithoutPerks) {
    HudScene battle({}, Waves(3, _SpawnLimit::Finite, _SpawnMode::Continous));
    ASSERT_NE(battle.hud, nullptr);
    EXPECT_EQ(HudScene::TextOf(battle.hud->LevelName), "Battle");
    EXPECT_FALSE(battle.hud->butPerkMenuObj->IsActiveSelf());
    EXPECT_TRUE(battle.SpawnButtonInSight());
    // Set after the start frame so that starting cannot overwrite it. 75 leaves a wide margin
    // above 60, so a frame of countdown does not change the format.
    SpawnManager::instance->spawnCD = 75;
    battle.scene.engine.Frame(kFrame);
    EXPECT_EQ(HudScene::TextOf(battle.hud->txtTimer), "Next Wave in 1m");
}

TEST(UIHUDTest, LifeShowsItsCapOnlyWhenThereIsOne) {
    struct Case {
        const char* what;
        bool capLife;
        int cap;
        const char* text;
    };
    // Life goes from 20 to 17 in the first two cases. In the last it starts from 0 and ends at -3,
    // and a cap of 0 is shown like no cap at all, without a "/0".
    const Case cases[] = {
        {"no cap", false, 30, "17"},
        {"cap of 30", true, 30, "17/30"},
        {"cap of 0", true, 0, "-3"},  // the cap held the life at 0 before the loss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudScene battle([&](GameControl& control) {
            control.capLife = c.capLife;
            control.playerLifeCap = c.cap;
        });
        // A negative gain is a loss. The label is read with no frame in between, so the HUD has to
        // follow the change at once.
        GameControl::GainLife(-3);
        EXPECT_EQ(HudScene::TextOf(battle.hud->txtLife), c.text);
    }
}

TEST(UIHUDTest, TheWaveShowsTheTotalOnlyWhenItIsKnown) {
    struct Case {
        const char* what;
        std::function<void(SpawnManager&)> spawn;
        const char* text;
    };
    // The endless case authors three waves as well, which shows that the limit decides whether a
    // total is printed, not the length of the list.
    const Case cases[] = {
        {"no spawn manager", {}, "wave: 2"},
        {"three waves", Waves(3, _SpawnLimit::Finite), "wave: 2/3"},
        {"endless", Waves(3, _SpawnLimit::Infinite), "wave: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudScene battle({}, c.spawn);
        // The event is raised by hand, so the 2 comes from its argument and not from the spawn
        // manager's own count.
        Citadel::OnNewWave(2);
        EXPECT_EQ(HudScene::TextOf(battle.hud->txtWave), c.text);
    }
}

TEST(UIHUDTest, TheSpawnButtonGoesAwayWithEachWaveAndReturnsWhenSpawningIsAllowedAgain) {
    HudScene battle({}, Waves(3, _SpawnLimit::Finite));
    EXPECT_EQ(HudScene::TextOf(battle.hud->txtWave), "wave: 0/3");
    EXPECT_EQ(battle.hud->butSpawn->label->text, "Start");
    HudScene::Click(battle.hud->butSpawnObj);
    EXPECT_FALSE(battle.SpawnButtonInSight());
    EXPECT_EQ(battle.hud->butSpawn->label->text, "Next Wave");
    // Wave IDs count from zero: the first click moves the label on from "Start" and makes wave 0
    // current.
    EXPECT_EQ(SpawnManager::GetCurrentWaveID(), 0);
    // Stands in for the wave being cleared, which this battle's spawn mode would otherwise wait
    // for.
    Citadel::OnEnableSpawn();
    EXPECT_TRUE(battle.SpawnButtonInSight());
}

TEST(UIHUDTest, TheFastForwardButtonSwitchesAndItsIconShowsOnlyAtNormalSpeed) {
    HudScene battle;
    const GameObject& icon = battle.hud->butFF->imgIcon->GetGameObject();
    HudScene::Click(battle.hud->butFFObj);
    EXPECT_TRUE(GameControl::IsFastForwardOn());
    EXPECT_FALSE(icon.IsActiveSelf());
    HudScene::Click(battle.hud->butFFObj);
    EXPECT_FALSE(GameControl::IsFastForwardOn());
    EXPECT_TRUE(icon.IsActiveSelf());
}

TEST(UIHUDTest, ResourceItemsShowTheirIconAndFollowTheValues) {
    HudScene battle;
    ASSERT_EQ(battle.hud->rscItemList.size(), static_cast<size_t>(ResourceManager::GetResourceCount()));
    const UIObject& gold = battle.hud->rscItemList.front();
    EXPECT_EQ(gold.imgIcon->sprite, ResourceManager::GetResourceList()[0].icon);
    EXPECT_EQ(gold.label->text, std::to_string(ResourceManager::GetResourceList()[0].value));
    // The gain list runs parallel to the resource list; the zeros leave the other resources as
    // they are.
    std::vector<int> gain(ResourceManager::GetResourceList().size(), 0);
    gain[0] = 15;
    const int before = ResourceManager::GetResourceList()[0].value;
    ResourceManager::GainResource(gain);
    EXPECT_EQ(gold.label->text, std::to_string(before + 15));
}

}  // namespace
}  // namespace citadel
