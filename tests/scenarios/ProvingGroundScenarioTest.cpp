// The proving-ground battle loaded from its content file, driven through the battle's static entry points the
// way the interface and the spawn manager drive it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// Checks regeneration, pausing, spending, pooling, defeat, victory and restart in one loaded
// battle. Each test gets a fresh engine and scene from the fixture, acts through static calls, and
// advances time by hand in fixed 1/60 s frames. Life and game-over events land in the fixture's
// vectors, so tests can check how often an event fired as well as the final state.
constexpr float kFrame = 1.0f / 60.0f;

class ProvingGroundScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source must be set before the load, which looks the scene up by name and returns an
        // empty string on success. A fatal failure here skips the test body.
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Proving Ground"), "");
        engine.Frame(kFrame);
    }
    int Gold() const { return ResourceManager::GetResourceList().at(0).value; }

    Engine engine;
    std::vector<int> life;
    std::vector<bool> over;
    // Declared after the vectors, so the subscriptions are destroyed before the storage their
    // handlers write to.
    Subscription lifeSub = Citadel::onLifeE.Subscribe([this](int value) { life.push_back(value); });
    Subscription overSub = Citadel::onGameOverE.Subscribe([this](bool won) { over.push_back(won); });
};

TEST_F(ProvingGroundScenarioTest, BattleRunsFromItsContentFile) {
    ASSERT_TRUE(GameControl::instance);
    ASSERT_TRUE(ResourceManager::instance);
    ASSERT_TRUE(ObjectPoolManager::instance);
    EXPECT_EQ(GameControl::GetPlayerLife(), 14);
    EXPECT_EQ(GameControl::GetPlayerLifeCap(), 20);
    EXPECT_EQ(Gold(), 120);

    // Regeneration: life +1 every 4 s, gold +1.5 a second.
    engine.RunFor(4.05, kFrame);
    EXPECT_EQ(life, (std::vector<int>{1}));
    // About 4.05 s at 1.5 a second adds 6 whole gold to 120; the fraction does not show in the
    // integer value.
    EXPECT_EQ(Gold(), 126);

    // Paused, nothing accrues; fast-forward runs game time 2.5 times as fast.
    GameControl::PauseGame();
    // Two seconds of frames, which would add 3 gold if the clock were running.
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    EXPECT_EQ(Gold(), 126);
    GameControl::ResumeGame();
    GameControl::FastForwardOn();
    const double before = Time::GameTime();
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    // 60 frames of 1/60 s make one real second, hence 2.5 game seconds; the tolerance absorbs
    // float rounding.
    EXPECT_NEAR(Time::GameTime() - before, 2.5, 1e-3);
    GameControl::FastForwardOff();

    std::vector<int> cost{100};
    ASSERT_EQ(ResourceManager::HasSufficientResource(cost), -1);
    // Read afresh because gold kept accruing during the fast-forward.
    const int gold = Gold();
    ResourceManager::SpendResource(cost);
    EXPECT_EQ(Gold(), gold - 100);
}

TEST_F(ProvingGroundScenarioTest, PooledObjectsAreRecycled) {
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject& spark = GameObject::Create("Spark", &library->GetTransform());
    GameObject* first = ObjectPoolManager::Spawn(&spark, 0.5f);
    ASSERT_NE(first, nullptr);
    engine.RunFor(0.6, kFrame);
    EXPECT_FALSE(first->IsActiveSelf()) << "back in the pool after its active duration";
    // The pool opened with two parked copies; the returned one queues behind the other.
    GameObject* second = ObjectPoolManager::Spawn(&spark, -1.0f);
    EXPECT_NE(second, first);
    EXPECT_EQ(ObjectPoolManager::Spawn(&spark, -1.0f), first) << "recycled, not copied again";
}

TEST_F(ProvingGroundScenarioTest, LosingTheLastLifeEndsTheBattleOnce) {
    GameObject& creepObject = GameObject::Create("Creep");
    UnitCreep& creep = creepObject.AddComponent<UnitCreep>();
    creep.lifeCost = 10;
    GameControl::OnCreepReachDestination(creep);
    GameControl::OnCreepReachDestination(creep);
    EXPECT_EQ(GameControl::GetPlayerLife(), 0);
    // Life goes 14, 4, then stops at 0 instead of -6, yet the second event still reports the full
    // cost of -10.
    EXPECT_EQ(life, (std::vector<int>{-10, -10}));
    EXPECT_EQ(over, (std::vector<bool>{false}));
    EXPECT_TRUE(GameControl::IsGameOver());
}

TEST_F(ProvingGroundScenarioTest, VictoryCarriesTheGoldAndRestartReloadsTheScene) {
    GameControl::GameOver(true);
    EXPECT_EQ(over, (std::vector<bool>{true}));
    // The single frame run in SetUp accrues only 0.025 gold, so the starting 120 is carried
    // unchanged.
    EXPECT_EQ(ResourceManager::Carry().lastLevelValueList, (std::vector<int32_t>{120}));
    GameControl::RestartScene();
    engine.Frame(kFrame);
    ASSERT_TRUE(GameControl::instance);
    EXPECT_FALSE(GameControl::IsGameOver()) << "a fresh battle";
    EXPECT_EQ(ResourceManager::Carry().lastLevelValueList, ResourceManager::Carry().initialValueList);
}

}  // namespace
}  // namespace citadel
