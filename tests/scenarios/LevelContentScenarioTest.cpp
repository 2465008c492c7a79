// The shipped battle scenes and the tower database, read from the content folder as the game reads them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildInfo.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PathTD.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/TowerDB.h"
#include "battle/field/TowerType.h"
#include "battle/field/UnitTower.h"
#include "battle/units/ShootObject.h"
#include "battle/units/UnitStat.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

// Each run in these tests advances in steps of this length, so 60 seconds of battle is about 3600
// frames.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLineLength = 4;
constexpr int kLineCount = 7;
constexpr int kPlatformLayer = 27;
// Lies past the 28 entries, 0 to 27, that the seven lines of four take up, so it belongs to none
// of those lines.
constexpr int kWallID = 29;

// The shoot object a stat block fires, or nullptr.
const ShootObject* ShotOf(const UnitStat& stat) {
    return stat.shootObject ? stat.shootObject.Get()->GetComponent<ShootObject>() : nullptr;
}

// A plain, case-sensitive search of all the captured text: a hit anywhere in any message counts.
bool Mentions(const LogCapture& log, const char* level) { return log.Text().find(level) != std::string::npos; }

// One row of expectations per shipped scene. `levelID` also becomes the test's name, so it has to
// differ between rows.
struct SceneCase {
    const char* name;
    int levelID;
    int pathCount;
    bool walkablePlatform;
    int waveCount;  // -1 for an endless level
};

// GoogleTest accepts only letters, digits and underscores in these names, so the scene's own name
// with its spaces will not do; ID 5 gives "Level5".
std::string SceneTestName(const ::testing::TestParamInfo<SceneCase>& param) {
    return "Level" + std::to_string(param.param.levelID);
}

// The log is a member and so exists before the test body loads the scene, which puts messages from
// loading under the final check as well as those from play.
class LevelSceneTest : public ::testing::TestWithParam<SceneCase> {
protected:
    Engine engine;
    LogCapture log;
};

// Checks a scene in two stages: first what it holds right after loading and one frame, then how it
// behaves once a wave is called and a minute has run. Loading reports failure as text, so an empty
// string means success, and the source has to be set before a scene can be loaded by name.
TEST_P(LevelSceneTest, LoadsAndRunsAMinuteWithoutComplaint) {
    const SceneCase& c = GetParam();
    engine.Scenes().SetSource(&Content::LoadScene);
    ASSERT_EQ(engine.Scenes().LoadSceneNow(c.name), "");
    engine.Frame(kFrame);
    ASSERT_TRUE(GameControl::instance);
    EXPECT_EQ(GameControl::instance->levelID, c.levelID);
    EXPECT_EQ(GameControl::instance->nextScene, "LevelSelect");
    ASSERT_TRUE(ResourceManager::instance);
    EXPECT_GT(ResourceManager::GetResourceList().at(0).value, 0);
    EXPECT_NE(engine.Scenes().FindObjectOfType<BuildManager>(true), nullptr);

    const std::vector<PathTD*> paths = engine.Scenes().FindObjectsOfType<PathTD>(true);
    EXPECT_EQ(static_cast<int>(paths.size()), c.pathCount);
    const std::vector<PlatformTD*> platforms = engine.Scenes().FindObjectsOfType<PlatformTD>(true);
    // Stops here on an empty list; otherwise the loop below would check nothing and `anyWalkable`
    // would stay false, which is just what the scenes without a maze expect.
    ASSERT_FALSE(platforms.empty());
    bool anyWalkable = false;
    for (PlatformTD* platform : platforms) {
        EXPECT_EQ(platform->GetGameObject().layer, kPlatformLayer) << platform->GetGameObject().name;
        EXPECT_FALSE(platform->availableTowerIDList.empty()) << "the build manager offers towers on every platform";
        // One walkable platform is enough to make the scene a maze level; the others may be solid.
        anyWalkable = anyWalkable || platform->walkable;
        if (platform->walkable) {
            EXPECT_NE(platform->nodeGraph, nullptr) << "a maze field needs its nodes";
        }
    }
    EXPECT_EQ(anyWalkable, c.walkablePlatform) << "only a maze level lets the road cross a platform";

    ASSERT_TRUE(SpawnManager::instance);
    // For the endless level this compares with -1 directly, so the spawn manager itself has to
    // report -1 as its total.
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), c.waveCount);
    SpawnManager::Spawn();
    engine.RunFor(60, kFrame);
    // Wave IDs count from 0, so 0 already means that the first wave has begun.
    EXPECT_GE(SpawnManager::GetCurrentWaveID(), 0);
    EXPECT_GT(SpawnManager::instance->totalSpawnCount, 0) << "the first wave's creeps took the road";
    // Only text containing "error:" fails the test; other messages may appear in the log.
    EXPECT_FALSE(Mentions(log, "error:")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSceneTest,
                         ::testing::Values(SceneCase{"Level 1", 1, 1, false, 5}, SceneCase{"Level 2", 2, 1, true, 6},
                                           SceneCase{"Level 05 EndLess", 5, 2, false, -1}),
                         SceneTestName);

// The first level played the plain way: a few guns along the road, each round called once the last is cleared.
class FirstLevelTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use `camera`
    // without checking it again.
    void SetUp() override {
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Level 1"), "");
        engine.Frame(kFrame);
        camera = engine.Scenes().FindObjectOfType<Camera>();
        ASSERT_NE(camera, nullptr);
    }

    // Builds by way of the screen: the tile is projected through the camera, `CheckBuildPoint`
    // fills `info` from that screen point, and `_BuildTower` then builds from `info`, so the two
    // calls must stay in this order. Returns the build manager's error text, empty on success.
    std::string BuildGun(glm::vec3 tile) {
        BuildManager& manager = *BuildManager::instance.Get();
        BuildInfo info;
        manager.CheckBuildPoint(camera->WorldToScreenPoint(tile), info, kGunID);
        return manager._BuildTower(*manager.GetBuildableTower(kGunID), &info);
    }

    // Runs until the battle ends or ten minutes pass, calling each round as soon as the field is clear.
    void Play() {
        // The condition runs along with the battle. The field is also empty at the very start, so
        // the same test that calls later rounds calls the first one too. Once `overSub` has
        // recorded a result, returning true ends the run early.
        engine.RunFor(600, kFrame, [this] {
            if (SpawnManager::GetActiveUnitCount() == 0 && !SpawnManager::IsAllWaveCleared()) SpawnManager::Spawn();
            return !outcome.empty();
        });
    }

    // The first step of the second line: 4 / 4 = 1 and 4 % 4 = 0, which the database test below
    // names "Gun Tower 1".
    static constexpr int kGunID = 4;
    Engine engine;
    Camera* camera = nullptr;
    // A list rather than a flag, so that a battle that ran out of time (empty) or reported its end
    // twice (two entries) differs from a single win or loss.
    std::vector<bool> outcome;
    // Declared after `outcome`, hence destroyed before it, so the handler cannot write to a list
    // that is already gone.
    Subscription overSub = Citadel::onGameOverE.Subscribe([this](bool won) { outcome.push_back(won); });
};

TEST_F(FirstLevelTest, AFewGunsAlongTheRoadWin) {
    // Both corners of the road, where every creep passes twice within range.
    for (glm::vec3 tile : {glm::vec3{-1, 0, -3}, glm::vec3{-1, 0, 7}, glm::vec3{5, 0, 5}, glm::vec3{-5, 0, -5},
                           glm::vec3{-1, 0, 1}, glm::vec3{5, 0, 3}, glm::vec3{-7, 0, -5}})
        EXPECT_EQ(BuildGun(tile), "");
    Play();
    EXPECT_EQ(outcome, (std::vector<bool>{true})) << "lost in wave " << SpawnManager::GetCurrentWaveID() + 1;
}

// The counterpart of the test above: with no towers the same rounds must end in a reported loss.
// Running out the ten minutes would leave `outcome` empty and fail as well.
TEST_F(FirstLevelTest, AnEmptyFieldIsLost) {
    Play();
    EXPECT_EQ(outcome, (std::vector<bool>{false}));
}

// The route has a point within half a cell's width of `tile`.
bool Passes(const std::vector<glm::vec3>& route, glm::vec3 tile) {
    // Distance is measured on the ground plane only, from x and z, so the height of a route point
    // does not matter. For the tile (1, 0, 0), a point at x 1.3, z 0.2 is about 0.36 away and
    // counts; one exactly 0.5 away does not.
    for (const glm::vec3& point : route)
        if (glm::distance(glm::vec2(point.x, point.z), glm::vec2(tile.x, tile.z)) < 0.5f) return true;
    // An empty route passes nothing, so a caller that expects false has to rule out an empty route
    // first.
    return false;
}

TEST(SecondLevelTest, AWallOnTheFieldTurnsTheRoadAroundIt) {
    Engine engine;
    engine.Scenes().SetSource(&Content::LoadScene);
    ASSERT_EQ(engine.Scenes().LoadSceneNow("Level 2"), "");
    engine.RunFor(1, kFrame);
    const Camera* camera = engine.Scenes().FindObjectOfType<Camera>();
    PlatformTD* field = engine.Scenes().FindObjectOfType<PlatformTD>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->walkable);
    const glm::vec3 tile{1, 0, 0};  // on the straight way across
    // Without this the last check would prove nothing, since a route that missed the tile from the
    // start would pass it too.
    ASSERT_TRUE(Passes(field->GetSubPathPath(0), tile)) << "the open field's way runs straight across";
    BuildManager& manager = *BuildManager::instance.Get();
    BuildInfo info;
    manager.CheckBuildPoint(camera->WorldToScreenPoint(tile), info, kWallID);
    ASSERT_EQ(manager._BuildTower(*manager.GetBuildableTower(kWallID), &info), "");
    // The route is read again only after two more seconds of battle, so that a change needing some
    // frames to take effect is in it.
    engine.RunFor(2, kFrame);
    const std::vector<glm::vec3> route = field->GetSubPathPath(0);
    ASSERT_FALSE(route.empty());
    EXPECT_FALSE(Passes(route, tile)) << "the creeps' way no longer runs through the wall";
}

// Reads the database entries directly, with a newly created scene in place of a loaded level.
class TowerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Battle"); }

    // Gives a reference the tests can use without null checks. A bad index throws from `at`, a
    // negative one included because the cast makes it huge, and an entry without a tower throws
    // here; GoogleTest reports either as a failure of the running test.
    static const UnitTower& Entry(int index) {
        const UnitTower* tower = UnitTower::Of(TowerDB::Get().towerList.at(static_cast<size_t>(index)));
        if (!tower) throw std::runtime_error("tower database entry without a tower");
        return *tower;
    }

    Engine engine;
};

TEST_F(TowerDatabaseTest, SevenLinesOfFourInTheirOrder) {
    // At least 28, not exactly: towers outside the seven lines may follow them.
    ASSERT_GE(TowerDB::Get().towerList.size(), static_cast<size_t>(kLineCount * kLineLength));
    const char* const lines[kLineCount] = {"Gold Mine",  "Gun Tower",   "Frost Tower", "Missile Tower",
                                           "Fire Tower", "Laser Tower", "Elder Tree"};
    for (int i = 0; i < kLineCount * kLineLength; ++i) {
        SCOPED_TRACE(i);
        const UnitTower& tower = Entry(i);
        EXPECT_EQ(tower.prefabID, i);
        // The index gives both parts of the name: for 13, 13 / 4 = 3 picks "Missile Tower" and 13
        // % 4 + 1 = 2 makes it "Missile Tower 2".
        EXPECT_EQ(tower.unitName, std::string(lines[i / kLineLength]) + " " + std::to_string(i % kLineLength + 1));
        // This is what lets the other database tests look at the first stat block alone.
        EXPECT_EQ(tower.stats.size(), 1u) << "each step of a line is a tower of its own";
    }
}

TEST_F(TowerDatabaseTest, BaseValuesOfTheLines) {
    struct Case {
        int entry;
        float range;
        float cooldown;
        float damageMin;
        float damageMax;
    };
    // A sample of entries rather than all of them. The row starting with 13 reads: range 5.5,
    // cooldown 1, damage 15 to 17.
    const Case cases[] = {
        {4, 4, 0.8f, 6, 8},    {7, 6, 0.6f, 56, 64},  {8, 4, 1, 1, 2},         {13, 5.5f, 1, 15, 17},
        {15, 6.5f, 1, 65, 72}, {16, 4, 1, 5, 8},      {18, 5, 0.8f, 22, 27},   {20, 5, 1, 25, 28},
        {23, 7, 1, 170, 185},  {24, 4.5f, 2, 15, 18}, {27, 6, 1.6f, 130, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const UnitStat& stat = Entry(c.entry).stats.at(0);
        EXPECT_FLOAT_EQ(stat.range, c.range);
        EXPECT_FLOAT_EQ(stat.cooldown, c.cooldown);
        EXPECT_FLOAT_EQ(stat.damageMin, c.damageMin);
        EXPECT_FLOAT_EQ(stat.damageMax, c.damageMax);
    }
    const int gold[kLineLength] = {5, 6, 8, 10};
    for (int i = 0; i < kLineLength; ++i) {
        SCOPED_TRACE(i);
        const UnitTower& mine = Entry(i);
        EXPECT_EQ(mine.type, _TowerType::Resource);
        EXPECT_FLOAT_EQ(mine.stats[0].cooldown, 20);
        // Compares the whole list, so a mine must yield exactly one resource; a second value, even
        // zero, would fail.
        EXPECT_EQ(mine.stats[0].rscGain, std::vector<int32_t>{gold[i]});
    }
}

TEST_F(TowerDatabaseTest, EachLineHasItsOwnRole) {
    for (int step = 0; step < kLineLength; ++step) {
        SCOPED_TRACE(step);
        // Each number added to `step` is the first index of a line, its position times four: 8 for
        // the Frost Tower, 12 for the Missile Tower, 16 for the Fire Tower, 20 for the Laser Tower
        // and 24 for the Elder Tree.
        const UnitStat& slow = Entry(8 + step).stats[0];
        // The multiplier scales speed, so only a value below 1 slows anything down.
        EXPECT_LT(slow.slow.slowMultiplier, 1.0f);
        EXPECT_GT(slow.slow.duration, 0.0f);
        const UnitStat& missile = Entry(12 + step).stats[0];
        EXPECT_GT(missile.aoeRadius, 0.0f);
        ASSERT_NE(ShotOf(missile), nullptr);
        EXPECT_EQ(ShotOf(missile)->type, _ShootObjectType::Missile);
        EXPECT_GT(Entry(16 + step).stats[0].dot.value, 0.0f);
        ASSERT_NE(ShotOf(Entry(20 + step).stats[0]), nullptr);
        EXPECT_EQ(ShotOf(Entry(20 + step).stats[0])->type, _ShootObjectType::Beam);
        EXPECT_EQ(Entry(24 + step).type, _TowerType::AOE);
        EXPECT_GT(Entry(24 + step).stats[0].stun.duration, 0.0f);
    }
}

TEST_F(TowerDatabaseTest, EachStepIsStrongerDearerAndLinkedToTheNext) {
    for (int line = 0; line < kLineCount; ++line) {
        for (int step = 0; step < kLineLength; ++step) {
            const int entry = line * kLineLength + step;
            SCOPED_TRACE(entry);
            const UnitTower& tower = Entry(entry);
            EXPECT_EQ(tower.disableInBuildManager, step > 0) << "only a line's first tower is built directly";
            if (step > 0) {
                const UnitTower& previous = Entry(entry - 1);
                EXPECT_GT(tower.stats[0].cost.at(0), previous.stats[0].cost.at(0));
                // Damage and income may stay level from one step to the next, unlike cost, which
                // must rise each time.
                EXPECT_GE(tower.stats[0].damageMax, previous.stats[0].damageMax);
                // A tower without income counts as gaining 0, so lines that yield nothing compare
                // 0 with 0 and pass.
                EXPECT_GE(tower.stats[0].rscGain.empty() ? 0 : tower.stats[0].rscGain[0],
                          previous.stats[0].rscGain.empty() ? 0 : previous.stats[0].rscGain[0]);
            }
            if (step + 1 < kLineLength) {
                ASSERT_EQ(tower.nextLevelTowerList.size(), 1u);
                // Compares addresses: the link must lead to the very object the database lists
                // next, not to an equal copy.
                EXPECT_EQ(tower.nextLevelTowerList[0].Get(),
                          TowerDB::Get().towerList[static_cast<size_t>(entry + 1)].Get());
            } else {
                // A line ends at its fourth step, so index 3, the last Gold Mine, must not lead on
                // to the Gun Tower at 4.
                EXPECT_TRUE(tower.nextLevelTowerList.empty());
            }
        }
    }
}

}  // namespace
}  // namespace citadel
