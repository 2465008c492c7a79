/*
 * Checks the Wave and SubWave records: their defaults, cloning, the lookup of a template's creep
 * component, and loading from content. Records are either filled directly or read with
 * Content::LoadRecord, which returns an empty string or a message. A clone owns its lists but
 * shares the creep template, and a refused file leaves the record unchanged.
 */
#include "battle/field/Wave.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/core/BattleTestScene.h"
#include "battle/field/SpawnLimit.h"
#include "battle/field/SpawnMode.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

TEST(Wave, NewRecordsHaveTheirDefaults) {
    const Wave wave;
    EXPECT_EQ(wave.waveID, -1);
    // A new wave already holds one sub-wave, so code that appends to a fresh record ends up with
    // an additional entry.
    ASSERT_EQ(wave.subWaveList.size(), 1u);
    EXPECT_EQ(wave.lifeGain, 0);
    EXPECT_EQ(wave.energyGain, 0);
    EXPECT_TRUE(wave.rscGainList.empty());
    EXPECT_EQ(wave.duration, 10);
    EXPECT_EQ(wave.activeUnitCount, 0);
    EXPECT_FALSE(wave.spawned);
    EXPECT_FALSE(wave.cleared);
    EXPECT_EQ(wave.subWaveSpawnedCount, 0);

    const SubWave& subWave = wave.subWaveList[0];
    EXPECT_FALSE(subWave.unit);
    EXPECT_EQ(subWave.count, 1);
    EXPECT_EQ(subWave.interval, 1);
    EXPECT_EQ(subWave.delay, 0);
    EXPECT_FALSE(subWave.path);
    EXPECT_EQ(subWave.overrideHP, -1);
    EXPECT_EQ(subWave.overrideShield, -1);
    EXPECT_EQ(subWave.overrideMoveSpd, -1);
}

// Content and code must agree on these numbers, and the name table is indexed by them. Putting an
// enumerator in front of the others would shift both.
TEST(Wave, EnumsKeepTheirAuthoredNumbers) {
    EXPECT_EQ(static_cast<int>(_SpawnMode::Continous), 0);
    EXPECT_EQ(static_cast<int>(_SpawnMode::WaveCleared), 1);
    EXPECT_EQ(static_cast<int>(_SpawnMode::Round), 2);
    EXPECT_EQ(std::string(EnumNames(_SpawnMode::Round)[2]), "Round");
    EXPECT_EQ(static_cast<int>(_SpawnLimit::Finite), 0);
    EXPECT_EQ(static_cast<int>(_SpawnLimit::Infinite), 1);
    EXPECT_EQ(std::string(EnumNames(_SpawnLimit::Infinite)[1]), "Infinite");
}

// The spawn manager counts on its waves while generated copies and the authored list live on: a clone that
// shared any list with its source would count creeps twice.
TEST(Wave, ClonesChangeIndependently) {
    test::BattleTestScene scene;
    GameObject* creep = &GameObject::Create("Creep");
    Wave source;
    source.subWaveList[0].unit = creep;
    source.subWaveList[0].count = 4;
    source.rscGainList = {5, 2};

    Wave clone = source.Clone();
    // The clone is changed in each way that sharing would reveal: an element edited, an element
    // appended, a reward replaced and running counters raised.
    clone.subWaveList[0].count = 9;
    clone.subWaveList.push_back(SubWave{});
    clone.rscGainList[0] = 50;
    clone.activeUnitCount = 3;
    clone.cleared = true;

    ASSERT_EQ(source.subWaveList.size(), 1u);
    EXPECT_EQ(source.subWaveList[0].count, 4);
    EXPECT_EQ(source.rscGainList[0], 5);
    EXPECT_EQ(source.activeUnitCount, 0);
    EXPECT_FALSE(source.cleared);
    EXPECT_EQ(clone.subWaveList[0].unit.Get(), creep) << "the template is content, shared by both";

    // A sub-wave cloned alone copies its values too; count is still 4 because the source was never
    // touched.
    SubWave subClone = source.subWaveList[0].Clone();
    subClone.overrideHP = 30;
    EXPECT_EQ(subClone.count, 4);
    EXPECT_EQ(source.subWaveList[0].overrideHP, -1);
}

// The spawn routine asks every sub-wave for its creep; the shipped templates carry one, a bare object does not.
TEST(Wave, SubWavesFindTheirTemplatesCreepOnFirstUse) {
    test::BattleTestScene scene;
    GameObject* creepTemplate = Content::GetTemplate("Creeps/Basic");
    ASSERT_NE(creepTemplate, nullptr);
    SubWave subWave;
    subWave.unit = creepTemplate;
    // GetUnitC looks the component up through unit and stores it in unitC, so later creeps of the
    // sub-wave skip the search.
    EXPECT_EQ(subWave.GetUnitC(), creepTemplate->GetComponent<UnitCreep>());
    EXPECT_EQ(subWave.unitC.Get(), creepTemplate->GetComponent<UnitCreep>()) << "kept for the next creep";

    SubWave bare;
    bare.unit = &GameObject::Create("Scenery");
    // Both a template without the component and a sub-wave without a template give null, so
    // callers have to check the result.
    EXPECT_EQ(bare.GetUnitC(), nullptr);
    EXPECT_EQ(SubWave{}.GetUnitC(), nullptr);
}

TEST(Wave, ReadsAuthoredWavesFromContent) {
    Engine engine;
    TempContent content;
    content.Write("prefabs/Creeps/Runner.json", R"({ "name": "Runner", "components": [ { "type": "UnitCreep" } ] })");
    content.Write("Waves.json", R"({ "subWaveList": [
        { "unit": "prefab:Creeps/Runner", "count": 6, "interval": 0.5, "delay": 2, "overrideHP": 40 },
        { "count": 2 } ],
      "lifeGain": 1, "energyGain": 3, "rscGainList": [10, 0], "duration": 12 })");

    Wave wave;
    ASSERT_EQ(Content::LoadRecord("Waves", wave), "");
    // The authored list replaces the default single entry instead of being added to it, hence 2
    // and not 3.
    ASSERT_EQ(wave.subWaveList.size(), 2u);
    ASSERT_TRUE(wave.subWaveList[0].unit);
    EXPECT_EQ(wave.subWaveList[0].unit->name, "Runner");
    EXPECT_EQ(wave.subWaveList[0].count, 6);
    EXPECT_EQ(wave.subWaveList[0].interval, 0.5f);
    EXPECT_EQ(wave.subWaveList[0].delay, 2);
    EXPECT_EQ(wave.subWaveList[0].overrideHP, 40);
    // The second entry writes only its count, so the other fields keep the sub-wave defaults.
    EXPECT_EQ(wave.subWaveList[1].overrideMoveSpd, -1);
    EXPECT_EQ(wave.lifeGain, 1);
    EXPECT_EQ(wave.energyGain, 3);
    EXPECT_EQ(wave.rscGainList, (std::vector<int32_t>{10, 0}));
    EXPECT_EQ(wave.duration, 12);
}

// The running counts always start from their defaults, so content cannot set them.
TEST(Wave, RefusesRunningStateAndNegativeCounts) {
    Engine engine;
    TempContent content;
    content.Write("Cleared.json", R"({ "cleared": true })");
    content.Write("Negative.json", R"({ "subWaveList": [ { "count": -1 } ] })");

    // Both files are loaded into the same record, so the final checks cover both refusals. The
    // message names the full path to the bad value, including its index in the list.
    Wave wave;
    EXPECT_NE(Content::LoadRecord("Cleared", wave).find("unknown field \"cleared\""), std::string::npos);
    EXPECT_NE(Content::LoadRecord("Negative", wave).find("subWaveList[0].count"), std::string::npos);
    EXPECT_FALSE(wave.cleared);
    EXPECT_EQ(wave.subWaveList[0].count, 1) << "a refused file leaves the record as it was";
}

}  // namespace
}  // namespace citadel
