/*
 * Drives GameControl's static calls in a small engine scene and checks player life, regeneration,
 * pause and fast-forward, game over, scene loading and tower picking. A control is configured
 * before it is added, and one frame then runs its start step before a test acts on it. Results are
 * read in two ways: from GameControl's getters and the engine's settings, and from Announcements,
 * which keeps life changes, fast-forward switches and game-over results in the order they were
 * raised. Comparing whole lists catches an extra or missing event as well as a wrong value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/FieldViews.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "battle/units/Unit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

using test::BattleTestScene;

// Records what the controller announces.
struct Announcements {
    // The lists come before the subscriptions because members are built in order and destroyed in
    // reverse: a list exists before its callback can write to it. The callbacks capture this, so a
    // copied or moved recorder would still write into the old object.
    std::vector<int> life;
    std::vector<bool> fastForward;
    std::vector<bool> gameOver;
    Subscription lifeSub = Citadel::onLifeE.Subscribe([this](int value) { life.push_back(value); });
    Subscription ffSub = Citadel::onFastForwardE.Subscribe([this](bool ff) { fastForward.push_back(ff); });
    Subscription overSub = Citadel::onGameOverE.Subscribe([this](bool won) { gameOver.push_back(won); });
};

class GameControlTest : public ::testing::Test {
protected:
    // Returns after the first frame, so values that start adjusts, such as life above the cap,
    // have settled when the caller reads them.
    template <class Configure>
    GameControl& AddControl(Configure&& configure) {
        GameControl& control = scene.Add<GameControl>("GameControl", configure);
        scene.engine.Frame(test::kFrame);  // Start
        return control;
    }
    GameControl& AddControl() {
        return AddControl([](GameControl&) {});
    }
    // A creep standing at the end of its path, worth `lifeCost` lives.
    UnitCreep& Creep(int lifeCost) {
        return scene.Add<UnitCreep>("Creep", [&](UnitCreep& creep) {
            creep.lifeCost = lifeCost;
            creep.stats.resize(1);
        });
    }
    // Declared before heard, so the engine exists while the subscriptions are made and is torn
    // down after them.
    BattleTestScene scene;
    Announcements heard;
};

TEST_F(GameControlTest, WakingInitialisesTheBattle) {
    // Left at 0 on purpose: the check for 1 below then proves that the control resets the time
    // scale.
    Time::SetTimeScale(0.0f);
    ResourceManager& resources = scene.Add<ResourceManager>("Resources");
    GameControl& control = AddControl([](GameControl& c) { c.timeStep = 0.02f; });
    EXPECT_EQ(GameControl::instance.Get(), &control);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Screen::sleepTimeout, Screen::kNeverSleep);
    EXPECT_TRUE(ObjectPoolManager::instance);
    EXPECT_EQ(ResourceManager::instance.Get(), &resources);
    EXPECT_FALSE(resources.rscList.empty()) << "resources come from the database";
    const int shoot = Citadel::GetLayerShootObject();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(shoot, shoot));
}

TEST_F(GameControlTest, CreepAtDestinationCostsLifeAndTheLastLifeLosesOnce) {
    AddControl([](GameControl& c) { c.playerLife = 3; });
    // 3 lives less 5 would be -2; life stops at 0, while the announcement keeps the full cost of
    // -5.
    GameControl::OnCreepReachDestination(Creep(5));
    EXPECT_EQ(GameControl::GetPlayerLife(), 0);
    GameControl::OnCreepReachDestination(Creep(2));  // a second creep in the same frame
    EXPECT_EQ(GameControl::GetPlayerLife(), 0);
    EXPECT_EQ(heard.life, (std::vector<int>{-5, -2}));
    // One entry although two creeps arrived: the battle was already lost when the second came.
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{false}));
    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_FALSE(GameControl::HasPlayerWon());
}

// However life is lowered, it stops at 0 and the battle is lost there.
TEST(GameControlLifeTest, LifeNeverGoesBelowZeroWithoutEndingTheBattle) {
    struct Case {
        const char* name;
        int life;
        int gain;
        bool capped;
        int cap;
    };
    // Traced: 3 - 5 = -2 is raised to 0; 3 + 1 = 4 is cut to the cap of -2, then raised to 0; 4 -
    // 4 lands on 0 by itself. In the middle row the floor must win over the cap, or life would end
    // at -2.
    const Case cases[] = {
        {"a negative gain", 3, -5, false, 0},
        {"a gain under a cap lowered below 0", 3, 1, true, -2},
        {"exactly to 0", 4, -4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleTestScene battle;
        Announcements announced;
        battle.Add<GameControl>("GameControl", [&](GameControl& control) { control.playerLife = c.life; });
        battle.engine.Frame(test::kFrame);
        // The cap is set after the first frame because start already lowers life to a cap it
        // finds; here the gain has to apply it.
        GameControl::instance->capLife = c.capped;
        GameControl::instance->playerLifeCap = c.cap;
        GameControl::GainLife(c.gain);
        EXPECT_EQ(GameControl::GetPlayerLife(), 0);
        EXPECT_EQ(announced.gameOver, (std::vector<bool>{false}));
    }
}

TEST_F(GameControlTest, FirstGameOverDecidesTheResult) {
    AddControl();
    GameControl::GameOver(true);
    GameControl::GameOver(false);
    EXPECT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{true}));
    GameControl::GainLife(2);  // still applied and announced after the end
    // The default of 10 lives plus 2.
    EXPECT_EQ(GameControl::GetPlayerLife(), 12);
}

TEST_F(GameControlTest, LifeCap) {
    AddControl([](GameControl& c) {
        c.capLife = true;
        c.playerLifeCap = 20;
        c.playerLife = 25;
    });
    EXPECT_EQ(GameControl::GetPlayerLife(), 20) << "lowered to the cap when the battle starts";
    // 20 - 1 = 19, then 19 + 5 = 24 is cut back to 20.
    GameControl::OnCreepReachDestination(Creep(1));
    GameControl::GainLife(5);
    EXPECT_EQ(GameControl::GetPlayerLife(), 20);
    EXPECT_EQ(heard.life, (std::vector<int>{-1, 5})) << "the gain is announced as asked, not as capped";
    GameControl::instance->capLife = false;
    // With capLife off the getter answers -1, although playerLifeCap still holds 20.
    EXPECT_EQ(GameControl::GetPlayerLifeCap(), -1);
    GameControl::GainLife(100);
    EXPECT_EQ(GameControl::GetPlayerLife(), 120);
}

struct RegenCase {
    float rate;
    double seconds;
    std::vector<int> gains;
};

TEST(GameControlRegenTest, LifeRegenerationCarriesTheFraction) {
    // At 2.5 a second, the first second gives 2 and keeps 0.5; the next makes 0.5 + 2.5 = 3. At
    // 0.1 a second, nine seconds build up 0.9 and the tenth completes one life. Dropping the
    // fraction would give {2, 2}, and nothing at the slow rate.
    const RegenCase cases[] = {
        // The routine starts with the first frame, one frame after the scene: hence the extra 0.05 s.
        {0.1f, 9.9, {}},
        {0.1f, 10.05, {1}},
        {2.5f, 2.05, {2, 3}},
    };
    for (const RegenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " for " << c.seconds << " s");
        BattleTestScene battle;
        Announcements regen;
        battle.Add<GameControl>("GameControl", [&](GameControl& g) {
            g.enableLifeGen = true;
            g.lifeRegenRate = c.rate;
        });
        battle.RunSeconds(c.seconds);
        EXPECT_EQ(regen.life, c.gains);
    }
}

TEST_F(GameControlTest, LifeRegenerationStopsWhilePaused) {
    AddControl([](GameControl& c) {
        c.enableLifeGen = true;
        c.lifeRegenRate = 1.0f;
    });
    GameControl::PauseGame();
    // These 3 seconds are unscaled time, so at rate 1 they would bring gains if the pause did not
    // hold regeneration.
    scene.RunSeconds(3.0);
    EXPECT_TRUE(heard.life.empty());
}

TEST_F(GameControlTest, PausingDuringFastForwardTurnsItOffAndResumeRunsAtNormalSpeed) {
    AddControl();
    GameControl::FastForwardOn();
    EXPECT_EQ(Time::TimeScale(), 2.5f);
    GameControl::PauseGame();
    EXPECT_TRUE(GameControl::IsGamePaused());
    EXPECT_FALSE(GameControl::IsFastForwardOn());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    GameControl::PauseGame();  // pausing again still announces fast-forward off
    GameControl::ResumeGame();
    EXPECT_TRUE(GameControl::IsGamePlaying());
    // Back to 1, not to the 2.5 that ran before the pause.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // One true from FastForwardOn, then one false for each of the two pauses; resuming announces
    // nothing.
    EXPECT_EQ(heard.fastForward, (std::vector<bool>{true, false, false}));
}

TEST_F(GameControlTest, LoadingAnUnnamedSceneOnlyWarns) {
    AddControl();
    LogCapture log;
    GameControl::LoadNextScene();
    // Gives a scene change, had one been asked for, a frame to take effect before the checks.
    scene.engine.Frame(test::kFrame);
    EXPECT_EQ(log.Count("Trying to load unspecificed scene"), 1u);
    EXPECT_EQ(GameControl::GetGameState(), _GameState::Play);
    EXPECT_TRUE(GameControl::instance) << "the battle scene is still loaded";
}

TEST_F(GameControlTest, SelectFindsOnlyTowers) {
    AddControl();
    Camera& camera = test::AddCameraLookingAtOrigin();
    auto place = [](const char* name, int layer, glm::vec3 at) -> GameObject& {
        GameObject& object = GameObject::Create(name);
        object.layer = layer;
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 1.0f;
        return object;
    };
    UnitTower& tower = place("Tower", Citadel::GetLayerTower(), {0, 0, 0}).AddComponent<UnitTower>();
    place("Creep", Citadel::GetLayerCreep(), {6, 0, 0}).AddComponent<UnitCreep>();
    scene.engine.Frame(test::kFrame);

    // WorldToScreenPoint gives the screen position that shows a world point, so Select has to find
    // its way back from there to the tower.
    EXPECT_EQ(GameControl::Select(camera.WorldToScreenPoint({0, 0, 0})), &tower);
    EXPECT_EQ(GameControl::Select(camera.WorldToScreenPoint({6, 0, 0})), nullptr) << "a creep is no tower";
    EXPECT_EQ(GameControl::Select(camera.WorldToScreenPoint({-6, 0, 0})), nullptr) << "empty ground";
}

}  // namespace
}  // namespace citadel
