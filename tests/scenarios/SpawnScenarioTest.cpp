// Battles driven by the spawn manager alone, with creeps that really walk their paths: when timed waves start in
// game and in real time, a short battle whose creeps are partly killed and partly arrive and which is won by its
// last wave with each wave's reward paid once, a creep circling a looping path, and an endless battle that keeps
// generating waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/SpawnTestScene.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

using test::SpawnTestScene;

// Game and real time at which each wave started.
struct WaveStarts {
    std::vector<double> game;
    std::vector<double> real;
    Subscription sub = Citadel::onNewWaveE.Subscribe([this](int) {
        game.push_back(Time::GameTime());
        real.push_back(Time::RealTime());
    });
};

struct TimingCase {
    const char* name;
    bool fastForward;
    int firstWaveCreeps;  // one every 6 s
    double gameGap;       // game seconds from the first wave's start to the second's
    double realGap;
    // A countdown ends in the first frame past its deadline; a start held back is retried in the frame after the
    // one in which the last creep appeared.
    double frames;
};

const TimingCase timingCases[] = {
    {"the second wave starts its predecessor's duration later", false, 1, 10, 10, 1.5},
    {"fast-forward at 2.5 shortens the wait in real time", true, 1, 10, 4, 1.5},
    {"a wave still spawning holds the next one back", false, 3, 12, 12, 2.5},
};

TEST(SpawnScenario, ContinousWavesStartADurationApart) {
    for (const TimingCase& c : timingCases) {
        SCOPED_TRACE(c.name);
        SpawnTestScene battle;
        WaveStarts starts;
        battle.AddManager([&](SpawnManager& m) {
            m.spawnMode = _SpawnMode::Continous;
            m.waveList.push_back(SpawnTestScene::WaveOf({SpawnTestScene::Group(*battle.creep, c.firstWaveCreeps, 6)}));
            m.waveList.push_back(SpawnTestScene::WaveOf({SpawnTestScene::Group(*battle.creep, 1)}));
        });
        if (c.fastForward) GameControl::FastForwardOn();
        SpawnManager::Spawn();
        battle.RunSeconds(20);
        ASSERT_EQ(starts.game.size(), 2u);
        const double slack = c.frames * test::kFrame;
        EXPECT_NEAR(starts.game[1] - starts.game[0], c.gameGap, slack * (c.fastForward ? 2.5 : 1));
        EXPECT_NEAR(starts.real[1] - starts.real[0], c.realGap, slack);
    }
}

// Three waves in wave-cleared mode on a 12-unit path walked at 6 units a second: each wave's first creep is
// killed at once, its second walks to the end and costs a life. Every wave pays 10 of the first resource and a
// life when it is cleared; the last one wins.
class FiniteBattleScenario : public ::testing::Test {
protected:
    FiniteBattleScenario() : battle(12) {
        battle.creep->moveSpeed = 6;
        battle.creep->lifeCost = 1;
        manager = &battle.AddManager([&](SpawnManager& m) {
            m.spawnMode = _SpawnMode::WaveCleared;
            for (int i = 0; i < 3; ++i) {
                Wave wave = SpawnTestScene::WaveOf({SpawnTestScene::Group(*battle.creep, 2, 0.5f)});
                wave.rscGainList = {10};
                wave.lifeGain = 1;
                m.waveList.push_back(wave);
            }
        });
        startGold = ResourceManager::GetResourceList()[0].value;
    }
    // Kills the first creep of each wave as it appears and lets the others walk.
    void Fight(double seconds) {
        battle.scene.engine.RunFor(seconds, test::kFrame, [&] {
            for (UnitCreep* unit : battle.CreepsInPlay())
                if (unit->instanceID % 2 == 0) unit->Destroyed(0);
            return GameControl::IsGameOver();
        });
    }

    SpawnTestScene battle;
    test::SpawnAnnouncements heard;
    SpawnManager* manager = nullptr;
    int startGold = 0;
};

TEST_F(FiniteBattleScenario, LastWaveClearedWinsAndEveryWavePaysOnce) {
    SpawnManager::Spawn();
    Fight(30);
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{true}));
    EXPECT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(ResourceManager::GetResourceList()[0].value, startGold + 30);
    // Three arrivals cost a life each, three clearings pay one each.
    EXPECT_EQ(GameControl::GetPlayerLife(), 20);
    EXPECT_EQ(heard.life, (std::vector<int>{-1, 1, -1, 1, -1, 1}));
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
    EXPECT_EQ(manager->totalSpawnCount, 6);

    battle.RunSeconds(5);  // nothing more happens after the victory
    EXPECT_EQ(heard.newWave.size(), 3u);
    EXPECT_EQ(heard.gameOver.size(), 1u);
}

// A single wave of one creep on a looping path of 8 units at 8 units a second: its first arrival clears the wave
// and wins; it keeps circling, and every later arrival costs a life but changes neither count nor result.
TEST(SpawnScenario, CreepOnALoopingPathClearsItsWaveAtItsFirstArrivalOnly) {
    SpawnTestScene battle(8);
    battle.path->loop = true;
    battle.creep->moveSpeed = 8;
    test::SpawnAnnouncements heard;
    battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        Wave wave = SpawnTestScene::WaveOf({SpawnTestScene::Group(*battle.creep, 1)});
        wave.lifeGain = 5;
        m.waveList.push_back(wave);
    });
    SpawnManager::Spawn();
    battle.RunSeconds(6);  // out and back takes 2 s: arrivals after about 1, 3 and 5 s
    ASSERT_EQ(battle.CreepsInPlay().size(), 1u) << "a looping creep stays in play";
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0}));
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{true}));
    ASSERT_GE(heard.life.size(), 4u);
    EXPECT_EQ(heard.life[0], -1);
    EXPECT_EQ(heard.life[1], 5) << "the wave's reward follows its first arrival";
    for (size_t i = 2; i < heard.life.size(); ++i) EXPECT_EQ(heard.life[i], -1);
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
    EXPECT_TRUE(GameControl::HasPlayerWon());
}

// An endless battle on a timer, its creeps killed every second before they reach the end of a 30-unit path: waves
// keep coming (each lasts its spawning time plus part of the walk), each generated when it starts and dropped when
// cleared, and the battle is never won.
TEST(SpawnScenario, EndlessBattleKeepsGeneratingWaves) {
    SpawnTestScene battle(30);
    test::SpawnAnnouncements heard;
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Continous;
        m.spawnLimit = _SpawnLimit::Infinite;
        ProceduralUnitSetting kind;
        kind.unit = &battle.creep->GetGameObject();
        m.waveGenerator.unitSettingList.push_back(kind);
    });
    SpawnManager::Spawn();
    size_t longestList = 0;
    for (int second = 0; second < 90; ++second) {
        battle.RunSeconds(1);
        longestList = std::max(longestList, manager.waveList.size());
        battle.KillAll();
    }
    ASSERT_GE(heard.newWave.size(), 4u);
    for (size_t i = 0; i < heard.newWave.size(); ++i) EXPECT_EQ(heard.newWave[i], static_cast<int>(i) + 1);
    EXPECT_GE(heard.waveCleared.size(), heard.newWave.size() - 2) << "waves still spawning are not cleared yet";
    EXPECT_LE(longestList, 3u) << "cleared waves leave the list";
    EXPECT_TRUE(heard.gameOver.empty());
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), -1);
    EXPECT_FALSE(SpawnManager::IsAllWaveCleared());
}

}  // namespace
}  // namespace citadel
