#include "battle/field/SpawnManager.h"

#include <gtest/gtest.h>

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <vector>

#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnTestScene.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

using test::SpawnTestScene;

class SpawnManagerTest : public ::testing::Test {
protected:
    // A finite list of `waves` waves, each of one creep, in `mode`.
    SpawnManager& AddOneCreepWaves(_SpawnMode mode, int waves, bool allowSkip = false) {
        return battle.AddManager([&](SpawnManager& m) {
            m.spawnMode = mode;
            m.allowSkip = allowSkip;
            for (int i = 0; i < waves; ++i) m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
        });
    }
    SubWave Group(int count, float interval = 1, float delay = 0) {
        return SpawnTestScene::Group(*battle.creep, count, interval, delay);
    }
    // Starts the first wave and lets its first creeps appear.
    void StartAndSpawn(double seconds = 0.1) {
        SpawnManager::Spawn();
        battle.RunSeconds(seconds);
    }

    SpawnTestScene battle;
    test::SpawnAnnouncements heard;
};

TEST(SpawnManagerQueries, AnswerNeutrallyWithoutASpawnManager) {
    ASSERT_FALSE(SpawnManager::instance);
    SpawnManager::Spawn();  // nothing to ask
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), -1);
    EXPECT_EQ(SpawnManager::GetCurrentWaveID(), 0);
    EXPECT_EQ(SpawnManager::GetTimeToNextSpawn(), -1);
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
    EXPECT_FALSE(SpawnManager::AutoStart());
    EXPECT_FALSE(SpawnManager::IsAllWaveCleared());
}

TEST_F(SpawnManagerTest, SetUpFindsAPathWhenNoneIsAssignedAndNumbersTheWaves) {
    LogCapture log;
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.defaultPath.Reset();
        m.waveList.assign(3, SpawnTestScene::WaveOf({Group(1)}));
    });
    EXPECT_EQ(log.Count(SpawnManager::noDefaultPathText), 1u);
    EXPECT_EQ(manager.defaultPath.Get(), battle.path);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager.waveList[static_cast<size_t>(i)].waveID, i);
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 3);
    EXPECT_EQ(SpawnManager::GetCurrentWaveID(), -1);
    EXPECT_FALSE(manager.IsSpawningStarted());
    EXPECT_FALSE(GameControl::IsGameStarted());
}

TEST_F(SpawnManagerTest, ProceduralFiniteListKeepsItsLengthButTakesGeneratedWaves) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.procedurallyGenerateWave = true;
        m.waveList.assign(3, SpawnTestScene::WaveOf({Group(1)}));
        ProceduralUnitSetting kind;
        kind.unit = &battle.creep->GetGameObject();
        m.waveGenerator.unitSettingList.push_back(kind);
    });
    ASSERT_EQ(manager.waveList.size(), 3u);
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Wave& wave = manager.waveList[i];
        EXPECT_EQ(wave.waveID, static_cast<int>(i));
        EXPECT_EQ(wave.rscGainList.size(), ResourceManager::GetResourceList().size()) << "the generator's reward";
        for (const SubWave& subWave : wave.subWaveList) EXPECT_EQ(subWave.path.Get(), battle.path);
    }
}

struct FirstWaveCase {
    const char* name;
    _SpawnMode mode;
    std::vector<float> spawnTimer;  // announced when the first of two waves starts
};

const FirstWaveCase firstWaveCases[] = {
    {"continous announces the countdown", _SpawnMode::Continous, {10}},
    {"wave cleared", _SpawnMode::WaveCleared, {}},
    {"round", _SpawnMode::Round, {}},
};

TEST(SpawnManagerFirstWave, FirstRequestStartsTheFirstWaveAndTheGame) {
    for (const FirstWaveCase& c : firstWaveCases) {
        SCOPED_TRACE(c.name);
        SpawnTestScene scene;
        test::SpawnAnnouncements announced;
        SpawnManager& manager = scene.AddManager([&](SpawnManager& m) {
            m.spawnMode = c.mode;
            m.waveList.assign(2, SpawnTestScene::WaveOf({SpawnTestScene::Group(*scene.creep, 1)}));
        });
        SpawnManager::Spawn();
        EXPECT_EQ(announced.newWave, (std::vector<int>{1})) << "numbered from 1 for display";
        EXPECT_EQ(announced.spawnTimer, c.spawnTimer);
        EXPECT_EQ(manager.currentWaveID, 0);
        EXPECT_TRUE(manager.IsSpawningStarted());
        EXPECT_TRUE(GameControl::IsGameStarted());
    }
}

TEST_F(SpawnManagerTest, SubWavesSpawnInParallelAfterTheirDelaysAndIntervals) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(3, 1, 2), Group(2, 0.5f)}));
    });
    SpawnManager::Spawn();
    const struct {
        double until;  // seconds since the start
        int spawned;
    } checkpoints[] = {{0.1, 1}, {0.6, 2}, {1.9, 2}, {2.1, 3}, {3.1, 4}, {3.9, 4}, {4.1, 5}};
    double elapsed = 0;
    for (const auto& point : checkpoints) {
        battle.RunSeconds(point.until - elapsed);
        elapsed = point.until;
        EXPECT_EQ(SpawnManager::GetActiveUnitCount(), point.spawned) << "at " << point.until << " s";
    }
    EXPECT_EQ(manager.totalSpawnCount, 5);
    EXPECT_EQ(manager.waveList[0].activeUnitCount, 5);
    EXPECT_EQ(manager.waveList[0].subWaveSpawnedCount, 2);
    EXPECT_TRUE(manager.waveList[0].spawned);
    EXPECT_FALSE(manager.spawning);
}

TEST_F(SpawnManagerTest, CreepsTakePositiveOverridesAndConsecutiveIds) {
    SubWave scaled = Group(2, 0.1f);
    scaled.overrideHP = 50;
    scaled.overrideShield = 0;  // not positive: the template's value stays
    scaled.overrideMoveSpd = 7;
    battle.creep->defaultShield = 4;
    battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        m.waveList.push_back(SpawnTestScene::WaveOf({scaled}));
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
    });
    StartAndSpawn(0.5);
    std::vector<UnitCreep*> creeps = battle.CreepsInPlay();
    ASSERT_EQ(creeps.size(), 2u);
    std::vector<int> ids;
    for (const UnitCreep* unit : creeps) {
        EXPECT_EQ(unit->defaultHP, 50);
        EXPECT_EQ(unit->HP, 50) << "the life starts from the overridden base";
        EXPECT_EQ(unit->defaultShield, 4);
        EXPECT_EQ(unit->moveSpeed, 7);
        EXPECT_EQ(unit->waveID, 0);
        EXPECT_EQ(unit->path.Get(), battle.path);
        ids.push_back(unit->instanceID);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(battle.creep->defaultHP, 100) << "the template keeps its values";
    EXPECT_EQ(battle.creep->moveSpeed, 3);

    battle.KillAll();
    SpawnManager::Spawn();
    battle.RunSeconds(0.1);
    ASSERT_EQ(battle.CreepsInPlay().size(), 1u);
    for (const UnitCreep* unit : battle.CreepsInPlay()) {
        EXPECT_EQ(unit->defaultHP, 100) << "a pooled creep of a wave without overrides is the template again";
        EXPECT_EQ(unit->moveSpeed, 3);
        EXPECT_EQ(unit->waveID, 1);
        EXPECT_EQ(unit->instanceID, 2);
    }
}

// A sub-wave without a creep would never finish spawning and hold its wave, and the battle, for good.
TEST_F(SpawnManagerTest, SubWavesAndWavesWithoutCreepsAreRefusedAtTheStart) {
    LogCapture log;
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::WaveCleared;
        m.waveList.push_back(SpawnTestScene::WaveOf({SubWave{}, Group(1)}));
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(0)}));
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
    });
    EXPECT_EQ(log.Count(fmt::format(SpawnManager::subWaveRefusedText, 0, 0)), 1u);
    EXPECT_EQ(log.Count(fmt::format(SpawnManager::subWaveRefusedText, 0, 1)), 1u);
    EXPECT_EQ(log.Count(fmt::format(SpawnManager::waveRefusedText, 1)), 1u);
    ASSERT_EQ(manager.waveList.size(), 2u);
    EXPECT_EQ(manager.waveList[0].subWaveList.size(), 1u);
    EXPECT_EQ(manager.waveList[1].waveID, 1);
    StartAndSpawn();
    battle.KillAll();
    EXPECT_TRUE(manager.waveList[0].cleared);
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
    battle.RunSeconds(0.1);
    battle.KillAll();
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{true}));
}

TEST_F(SpawnManagerTest, WaveClearedModeStartsTheNextWaveInTheCallThatClearsOne) {
    SpawnManager& manager = AddOneCreepWaves(_SpawnMode::WaveCleared, 3);
    StartAndSpawn();
    ASSERT_TRUE(manager.waveList[0].spawned);
    battle.KillAll();
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0}));
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager.waveClearedCount, 1);
    EXPECT_EQ(SpawnManager::GetCurrentWaveID(), 1);
    EXPECT_TRUE(manager.spawning);
}

TEST_F(SpawnManagerTest, WaveIsNotClearedWhileItsOtherSubWavesStillSpawn) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::WaveCleared;
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1), Group(1, 1, 3)}));
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
    });
    StartAndSpawn();
    battle.KillAll();
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
    EXPECT_TRUE(heard.waveCleared.empty());
    EXPECT_EQ(heard.newWave, (std::vector<int>{1})) << "nothing starts while the wave is spawning";
    battle.RunSeconds(3);
    ASSERT_EQ(battle.CreepsInPlay().size(), 1u);
    battle.KillAll();
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0}));
    EXPECT_TRUE(manager.waveList[0].cleared);
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
}

TEST_F(SpawnManagerTest, SplitChildrenJoinTheWaveBeforeTheirParentLeavesIt) {
    UnitCreep& child = battle.AddCreepTemplate("Child");
    battle.creep->spawnUponDestroyed = &child.GetGameObject();
    battle.creep->spawnUponDestroyedCount = 3;
    SpawnManager& manager = AddOneCreepWaves(_SpawnMode::Round, 2);
    StartAndSpawn();
    battle.KillAll();
    std::vector<UnitCreep*> children = battle.CreepsInPlay();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(heard.waveCleared.empty());
    EXPECT_EQ(manager.waveList[0].activeUnitCount, 3);
    std::vector<int> ids;
    for (const UnitCreep* split : children) ids.push_back(split->instanceID);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4})) << "each registration hands out the incremented total";
    children[0]->Destroyed(0);
    children[1]->Destroyed(0);
    EXPECT_TRUE(heard.waveCleared.empty());
    children[2]->Destroyed(0);
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0}));
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
}

TEST_F(SpawnManagerTest, RoundModeOffersTheNextWaveOnlyOnceTheCurrentOneIsCleared) {
    AddOneCreepWaves(_SpawnMode::Round, 2);
    StartAndSpawn(1);
    SpawnManager::Spawn();
    EXPECT_EQ(heard.newWave, (std::vector<int>{1})) << "a creep of the first wave is still in play";
    EXPECT_EQ(heard.enableSpawn, 0) << "round mode offers no early call";
    battle.KillAll();
    EXPECT_EQ(heard.enableSpawn, 1);
    SpawnManager::Spawn();
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
}

TEST_F(SpawnManagerTest, EarlyCallIsOfferedHalfASecondAfterSpawningWhileWavesFollow) {
    SpawnManager& manager = AddOneCreepWaves(_SpawnMode::Continous, 2, true);
    StartAndSpawn(0.3);
    EXPECT_EQ(heard.enableSpawn, 0);
    battle.RunSeconds(0.4);
    EXPECT_EQ(heard.enableSpawn, 1);
    battle.RunSeconds(2);
    SpawnManager::Spawn();
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager.spawnCD, 10) << "the early wave restarts the countdown";
    battle.RunSeconds(1);
    EXPECT_EQ(heard.enableSpawn, 1) << "no wave follows the last";
}

TEST_F(SpawnManagerTest, TimeToNextSpawnCountsDownUntilTheLastWaveStarts) {
    AddOneCreepWaves(_SpawnMode::Continous, 2);
    SpawnManager::Spawn();
    EXPECT_FLOAT_EQ(SpawnManager::GetTimeToNextSpawn(), 10);
    battle.RunSeconds(4);
    EXPECT_NEAR(SpawnManager::GetTimeToNextSpawn(), 6, 0.05);
    battle.RunSeconds(6.1);
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
    EXPECT_EQ(SpawnManager::GetTimeToNextSpawn(), -1);
}

TEST_F(SpawnManagerTest, TimeToNextSpawnIsUnknownOutsideContinousMode) {
    AddOneCreepWaves(_SpawnMode::WaveCleared, 2);
    SpawnManager::Spawn();
    EXPECT_EQ(SpawnManager::GetTimeToNextSpawn(), -1);
}

TEST_F(SpawnManagerTest, AutoStartCountsDownAndStartsTheFirstWave) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        m.autoStart = true;
        m.autoStartDelay = 2;
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
    });
    EXPECT_TRUE(SpawnManager::AutoStart());
    battle.RunSeconds(1);
    EXPECT_NEAR(manager.spawnCD, 1, 0.05) << "the countdown is shown as the time to the next spawn";
    EXPECT_NEAR(SpawnManager::GetAutoStartDelay(), 1, 0.05);
    EXPECT_TRUE(heard.newWave.empty());
    battle.RunSeconds(1.1);
    EXPECT_EQ(heard.newWave, (std::vector<int>{1}));
    EXPECT_TRUE(GameControl::IsGameStarted());
}

TEST_F(SpawnManagerTest, AutoStartStepsAsideWhenThePlayerStartsFirst) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::WaveCleared;
        m.allowSkip = true;  // a second request would start the second wave
        m.autoStart = true;
        m.autoStartDelay = 2;
        m.waveList.assign(2, SpawnTestScene::WaveOf({Group(1)}));
    });
    battle.RunSeconds(0.5);
    SpawnManager::Spawn();
    battle.RunSeconds(3);
    EXPECT_EQ(heard.newWave, (std::vector<int>{1}));
    EXPECT_EQ(manager.currentWaveID, 0);
}

TEST_F(SpawnManagerTest, ClearedWavePaysItsRewardOnceAndCountsEachCreepOnce) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        Wave wave = SpawnTestScene::WaveOf({Group(2, 0.1f)});
        wave.rscGainList = {7};  // shorter than the resource list: the other resources gain nothing
        wave.lifeGain = 2;
        m.waveList.push_back(wave);
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
    });
    const std::vector<Rsc> before = ResourceManager::GetResourceList();
    StartAndSpawn(0.5);
    std::vector<UnitCreep*> creeps = battle.CreepsInPlay();
    ASSERT_EQ(creeps.size(), 2u);
    // A creep on a looping path announces each arrival: only the first counts.
    Citadel::OnCreepDestination(*creeps[0]);
    Citadel::OnCreepDestination(*creeps[0]);
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 1);
    creeps[1]->Destroyed(0);
    Citadel::OnUnitCreepDestroyed(*creeps[1]);  // its death heard twice
    creeps[0]->Destroyed(0);                    // killed after its arrival was counted
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
    EXPECT_EQ(manager.waveList[0].activeUnitCount, 0);
    EXPECT_EQ(manager.waveClearedCount, 1);
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0}));
    EXPECT_EQ(heard.life, (std::vector<int>{2}));
    const std::vector<Rsc>& after = ResourceManager::GetResourceList();
    EXPECT_EQ(after[0].value, before[0].value + 7);
    for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value);
}

// Neither killed nor arrived, a creep parked in its pool still leaves its wave, once: else the wave never clears.
TEST_F(SpawnManagerTest, ACreepParkedWhileItWalksLeavesItsWaveOnce) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(2, 0.1f)}));
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));
    });
    StartAndSpawn(0.5);
    std::vector<UnitCreep*> creeps = battle.CreepsInPlay();
    ASSERT_EQ(creeps.size(), 2u);
    ObjectPoolManager::Unspawn(&creeps[0]->GetGameObject());
    ObjectPoolManager::Unspawn(&creeps[0]->GetGameObject());
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 1);
    EXPECT_EQ(manager.waveList[0].activeUnitCount, 1);
    EXPECT_TRUE(heard.waveCleared.empty());
    creeps[1]->Destroyed(0);
    battle.RunSeconds(2);  // the killed creep is parked after its death too, and is not counted again
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
    EXPECT_EQ(heard.waveCleared, (std::vector<int>{0}));
    SpawnManager::Spawn();
    battle.RunSeconds(0.5);
    ASSERT_EQ(battle.CreepsInPlay().size(), 1u) << "a parked creep comes back as the next wave's creep";
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 1);
}

TEST_F(SpawnManagerTest, WaveWithoutLifeRewardStillGrantsItsZeroLife) {
    AddOneCreepWaves(_SpawnMode::Round, 2);
    StartAndSpawn();
    battle.KillAll();
    EXPECT_EQ(heard.life, (std::vector<int>{0}));
}

TEST_F(SpawnManagerTest, LastWaveOfAFiniteListWinsOnceAndCountingStops) {
    SpawnManager& manager = AddOneCreepWaves(_SpawnMode::WaveCleared, 2);
    StartAndSpawn();
    battle.KillAll();
    EXPECT_TRUE(heard.gameOver.empty());
    battle.RunSeconds(0.1);
    battle.KillAll();
    EXPECT_TRUE(SpawnManager::IsAllWaveCleared());
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{true}));
    EXPECT_TRUE(GameControl::HasPlayerWon());

    battle.creep->lifeCost = 3;
    GameControl::OnCreepReachDestination(*battle.creep);  // a creep arriving afterwards
    EXPECT_EQ(GameControl::GetPlayerLife(), 17);
    EXPECT_EQ(heard.gameOver, (std::vector<bool>{true}));
    SpawnManager::Spawn();
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2})) << "no request is heard once the battle is over";
    EXPECT_EQ(manager.waveClearedCount, 2);
}

TEST_F(SpawnManagerTest, EndlessBattleGeneratesEachWaveAndDropsItWhenCleared) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Round;
        m.spawnLimit = _SpawnLimit::Infinite;
        m.waveList.push_back(SpawnTestScene::WaveOf({Group(1)}));  // ignored: endless waves are generated
        ProceduralUnitSetting kind;
        kind.unit = &battle.creep->GetGameObject();
        m.waveGenerator.unitSettingList.push_back(kind);
    });
    EXPECT_TRUE(manager.waveList.empty());
    EXPECT_EQ(manager.waveGenerator.pathList.size(), 1u) << "the default path is the generator's only path";
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), -1);
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE(wave);
        // Each wave is made ahead, so that the preview can show it, and is the wave that then starts.
        const Wave* ahead = SpawnManager::GetNextWave();
        ASSERT_NE(ahead, nullptr);
        EXPECT_EQ(ahead->waveID, wave);
        const float aheadDuration = ahead->duration;
        const int aheadCreeps = ahead->subWaveList.at(0).count;
        SpawnManager::Spawn();
        ASSERT_EQ(manager.waveList.size(), 1u);
        EXPECT_EQ(manager.waveList[0].waveID, wave);
        EXPECT_EQ(manager.waveList[0].duration, aheadDuration);
        EXPECT_EQ(manager.waveList[0].subWaveList.at(0).count, aheadCreeps);
        ASSERT_NE(SpawnManager::GetNextWave(), nullptr);
        EXPECT_EQ(SpawnManager::GetNextWave()->waveID, wave + 1);
        battle.scene.engine.RunFor(60, test::kFrame, [&] { return !manager.spawning; });
        battle.KillAll();
        EXPECT_TRUE(manager.waveList.empty());
        EXPECT_EQ(heard.waveCleared.back(), wave);
    }
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2}));
    EXPECT_FALSE(SpawnManager::IsAllWaveCleared());
    EXPECT_TRUE(heard.gameOver.empty());
}

TEST_F(SpawnManagerTest, AnEndlessLevelWithEarlyCallsOffersTheCallOnEveryWave) {
    SpawnManager& manager = battle.AddManager([&](SpawnManager& m) {
        m.spawnMode = _SpawnMode::Continous;
        m.spawnLimit = _SpawnLimit::Infinite;
        m.allowSkip = true;
        ProceduralUnitSetting kind;
        kind.unit = &battle.creep->GetGameObject();
        m.waveGenerator.unitSettingList.push_back(kind);
    });
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE(wave);
        SpawnManager::Spawn();
        battle.scene.engine.RunFor(60, test::kFrame, [&] { return !manager.spawning; });
        battle.RunSeconds(0.6);
        EXPECT_EQ(heard.enableSpawn, wave + 1);
    }
    EXPECT_EQ(heard.newWave, (std::vector<int>{1, 2, 3}));
}

TEST_F(SpawnManagerTest, CreepOfAnEndlessWaveNoLongerListedIsReportedAndNotCounted) {
    battle.AddManager([&](SpawnManager& m) {
        m.spawnLimit = _SpawnLimit::Infinite;
        ProceduralUnitSetting kind;
        kind.unit = &battle.creep->GetGameObject();
        m.waveGenerator.unitSettingList.push_back(kind);
    });
    GameObject& object = GameObject::Create("Stray");
    UnitCreep& stray = object.AddComponent<UnitCreep>();
    stray.stats.emplace_back();
    stray.waveID = 4;
    LogCapture log;
    EXPECT_EQ(SpawnManager::AddDestroyedSpawn(stray), 1) << "an unknown wave is skipped silently here";
    EXPECT_TRUE(log.Lines().empty());
    Citadel::OnUnitCreepDestroyed(stray);
    EXPECT_EQ(log.Count(SpawnManager::waveNotFoundText), 1u);
    EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);
}

}  // namespace
}  // namespace citadel
