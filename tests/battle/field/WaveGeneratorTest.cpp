/*
 * Checks how waves are built from settings: a ProceduralVariable is read at a one-based wave
 * number, and WaveGenerator combines such readings with paths, creep kinds and random draws into a
 * Wave. The fixture pairs a scene with a generator; tests fill its lists through the helpers, call
 * Generate with a zero-based index and inspect the sub-waves. A path has to be added before the
 * result is dereferenced, because Generate returns an empty optional without one. Where exact
 * numbers are expected, Fixed takes growth and deviation out; where chance matters, the seed is
 * set and many waves are made. Loading CreepDB and the generator's settings from content is
 * covered at the end.
 */
#include "battle/field/WaveGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/core/BattleTestScene.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/CreepDB.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Random.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

// With both multipliers at 0 the value is the same at every wave and takes no random spread; a
// test that wants growth sets incMultiplier afterwards. The wide clamp from 0 to 1000 lets values
// such as 0 or 0.1 through, which a kind's default minimum of 1 would raise.
ProceduralVariable Fixed(float value) {
    ProceduralVariable variable;
    variable.startValue = value;
    variable.incMultiplier = 0;
    variable.devMultiplier = 0;
    variable.minValue = 0;
    variable.maxValue = 1000;
    return variable;
}

// Counts creeps over the whole wave, since how they are divided among the sub-waves is random and
// only the sum can be predicted.
int CreepTotal(const Wave& wave) {
    int total = 0;
    for (const SubWave& subWave : wave.subWaveList) total += subWave.count;
    return total;
}

// One reading of a variable without deviation. The wave number is one-based, so the wave with
// index 44 is read as 45.
struct ValueCase {
    const char* name;
    float start, inc, min, max;
    int waveNumber;
    float expected;
};

// The expected value is start + inc x wave number, raised to the minimum and then lowered to the
// maximum. At wave 45 that is 5 + 45 = 50, just at the cap; 20 - 2 x 30 = -40 is raised to 3. The
// order of the two limits shows in the last row: 5 + 1 = 6 goes up to 10 and then down to 4, so
// the maximum wins.
const ValueCase valueCases[] = {
    {"first wave adds one increase", 5, 1, 1, 50, 1, 6},
    {"grows linearly", 5, 1, 1, 50, 44, 49},
    {"capped from wave index 44 on", 5, 1, 1, 50, 45, 50},
    {"far past the cap", 5, 1, 1, 50, 1000, 50},
    {"raised to the minimum", -10, 1, 1, 50, 1, 1},
    {"shrinking values stop at the minimum", 20, -2, 3, 50, 30, 3},
    {"a minimum above the maximum gives the maximum", 5, 1, 10, 4, 1, 4},
};

TEST(ProceduralVariable, GrowsPerWaveWithinItsClamp) {
    for (const ValueCase& c : valueCases) {
        SCOPED_TRACE(c.name);
        ProceduralVariable variable;
        variable.startValue = c.start;
        variable.incMultiplier = c.inc;
        variable.devMultiplier = 0;
        variable.minValue = c.min;
        variable.maxValue = c.max;
        EXPECT_FLOAT_EQ(variable.GetValueAtWave(c.waveNumber), c.expected);
    }
}

// At wave 5 the undeviated value is 5 + 5 = 10, so 20 % either way spans 8 to 12. The outer checks
// catch a spread that is too wide, the inner ones a spread that is too narrow or one-sided. 500
// draws make it very unlikely to miss the outermost 0.2 at either end, and the set seed makes the
// result repeatable.
TEST(ProceduralVariable, DeviatesByAFractionEitherWay) {
    Random::InitState(3);
    ProceduralVariable variable;  // 5 + 1 per wave, ±20 %
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 500; ++i) {
        const float value = variable.GetValueAtWave(5);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 8.0f);
    EXPECT_LE(highest, 12.0f);
    EXPECT_LT(lowest, 8.2f) << "draws reach down near -20 %";
    EXPECT_GT(highest, 11.8f) << "and up near +20 %";
}

TEST(ProceduralUnitSetting, NewKindsHaveTheirDefaults) {
    const ProceduralUnitSetting kind;
    EXPECT_TRUE(kind.enabled);
    EXPECT_EQ(kind.minWave, 0);
    // The three arrays run in parallel: HP, shield, speed, interval. The shield starts at 0 yet
    // has a minimum of 1, so a kind left at its defaults never reads a shield below 1.
    const ProceduralVariable* variables[] = {&kind.HP, &kind.shield, &kind.speed, &kind.interval};
    const float starts[] = {1, 0, 1, 1};
    const float maxima[] = {50, 25, 6, 6};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(variables[i]->startValue, starts[i]);
        EXPECT_EQ(variables[i]->maxValue, maxima[i]);
        EXPECT_EQ(variables[i]->incMultiplier, 1);
        EXPECT_EQ(variables[i]->devMultiplier, 0.2f);
        EXPECT_EQ(variables[i]->minValue, 1);
    }
}

// A scene with straight paths and creep templates as plain objects: the generator only hands templates on.
class WaveGeneratorTest : public ::testing::Test {
protected:
    // Runs before each test, so a test's waves don't depend on which tests ran before it.
    void SetUp() override { Random::InitState(11); }

    GameObject& Object(const char* name) { return GameObject::Create(name); }
    // A straight path of `length` world units.
    void AddPath(float length) {
        // The path is initialised before the generator gets it. Length divided by creep speed
        // gives the walking time that the duration test relies on.
        PathTD& path = scene.Path({&scene.Waypoint({0, 0, 0}), &scene.Waypoint({length, 0, 0})});
        path.Init();
        generator.pathList.emplace_back(path);
    }
    void AddPaths(int count) {
        for (int i = 0; i < count; ++i) AddPath(10);
    }
    // The returned reference points into unitSettingList. Adding another kind may move the
    // elements, so finish with one reference before calling this again.
    ProceduralUnitSetting& AddKind(const char* name, int minWave, bool enabled = true) {
        ProceduralUnitSetting& kind = generator.unitSettingList.emplace_back();
        kind.unit = &Object(name);
        kind.minWave = minWave;
        kind.enabled = enabled;
        return kind;
    }
    // Kinds of creep used across `waves` generated waves starting at index `from`.
    std::set<std::string> KindsUsed(int from, int waves) {
        std::set<std::string> names;
        for (int id = from; id < from + waves; ++id) {
            const Wave wave = *generator.Generate(id);
            for (const SubWave& subWave : wave.subWaveList) names.insert(subWave.unit->name);
        }
        return names;
    }

    // Floats are compared exactly on purpose: waves repeated from one seed must match bit for bit,
    // not just nearly. The list sizes are compared before any indexing. lifeGain, energyGain and
    // unitC are left out, so a difference in those goes unnoticed here.
    static bool Same(const std::vector<Wave>& a, const std::vector<Wave>& b) {
        if (a.size() != b.size()) return false;
        for (size_t w = 0; w < a.size(); ++w) {
            if (a[w].waveID != b[w].waveID || a[w].duration != b[w].duration || a[w].rscGainList != b[w].rscGainList ||
                a[w].subWaveList.size() != b[w].subWaveList.size()) {
                return false;
            }
            for (size_t s = 0; s < a[w].subWaveList.size(); ++s) {
                const SubWave &x = a[w].subWaveList[s], &y = b[w].subWaveList[s];
                if (x.unit != y.unit || x.path != y.path || x.count != y.count || x.interval != y.interval ||
                    x.delay != y.delay || x.overrideHP != y.overrideHP || x.overrideShield != y.overrideShield ||
                    x.overrideMoveSpd != y.overrideMoveSpd) {
                    return false;
                }
            }
        }
        return true;
    }

    // The scene is declared first and so destroyed last, after the generator whose lists refer to
    // the scene's objects.
    test::PathTestScene scene;
    WaveGenerator generator;
};

TEST_F(WaveGeneratorTest, WithoutAPathThereIsNoWave) {
    LogCapture log;
    // A usable kind is present, so the missing path is the only reason for the empty result.
    AddKind("Runner", 0);
    EXPECT_FALSE(generator.Generate(0).has_value());
    EXPECT_TRUE(log.Contains("no path at all"));
}

TEST_F(WaveGeneratorTest, TheSameSeedGivesTheSameWaves) {
    AddPaths(3);
    AddKind("Runner", 0);
    AddKind("Tank", 2);
    // Two rewards with default settings deviate too, which brings rscGainList into the comparison.
    generator.rscSettingList.resize(2);
    auto generateWaves = [&](uint64_t seed) {
        Random::InitState(seed);
        std::vector<Wave> waves;
        for (int id = 0; id < 8; ++id) waves.push_back(*generator.Generate(id));
        return waves;
    };
    const std::vector<Wave> first = generateWaves(42);
    EXPECT_TRUE(Same(first, generateWaves(42)));
    // A different seed has to change something; otherwise the equality above would also hold for a
    // generator that ignored the seed.
    EXPECT_FALSE(Same(first, generateWaves(43)));
    for (int id = 0; id < 8; ++id) EXPECT_EQ(first[id].waveID, id);
}

// A wave made early for the preview must be the wave that starts: neither the order the waves are made in nor what
// the battle drew meanwhile changes one, and making one leaves the battle's own sequence where it was.
TEST_F(WaveGeneratorTest, AWaveIsTheSameWhenAndInWhicheverOrderItIsMade) {
    AddPaths(3);
    AddKind("Runner", 0);
    AddKind("Tank", 2);
    generator.rscSettingList.resize(1);
    Random::InitState(42);
    std::vector<Wave> inOrder;
    for (int id = 0; id < 6; ++id) inOrder.push_back(*generator.Generate(id));
    // The first draw after six waves. It is compared below with the first draw after a fresh
    // seeding, and the two agree only if Generate left the sequence untouched.
    const float battleDraw = Random::Value();

    Random::InitState(42);
    // Filled from the last index down, so each wave lands at its own index and can be compared
    // with the list made in ascending order.
    std::vector<Wave> backwards(6);
    for (int id = 5; id >= 0; --id) {
        (void)Random::Range(0, 100);  // the battle draws between the waves
        backwards[static_cast<size_t>(id)] = *generator.Generate(id);
    }
    EXPECT_TRUE(Same(inOrder, backwards));

    Random::InitState(42);
    EXPECT_EQ(Random::Value(), battleDraw) << "making waves drew from the battle's sequence";
}

// Index 2 is read as wave number 3: HP is 30 + 10 x 3 = 60 and the second reward 3 + 2 x 3 = 9.
// The first reward, 7.9, becomes 7. An interval of 0.1 is raised to the generator's own floor of
// 0.25, since the variable's minimum of 0 would have let it pass.
TEST_F(WaveGeneratorTest, SubWavesTakeTheKindsVariablesAtTheWaveNumber) {
    AddPaths(1);
    ProceduralUnitSetting& kind = AddKind("Runner", 0);
    kind.HP = Fixed(30);
    kind.HP.incMultiplier = 10;
    kind.shield = Fixed(4);
    kind.speed = Fixed(2.5f);
    kind.interval = Fixed(0.1f);  // below the shortest interval
    generator.rscSettingList = {Fixed(7.9f), Fixed(3)};
    generator.rscSettingList[1].incMultiplier = 2;

    const Wave wave = *generator.Generate(2);  // wave number 3
    for (const SubWave& subWave : wave.subWaveList) {
        EXPECT_EQ(subWave.unit, kind.unit);
        EXPECT_FLOAT_EQ(subWave.overrideHP, 60);
        EXPECT_FLOAT_EQ(subWave.overrideShield, 4);
        EXPECT_FLOAT_EQ(subWave.overrideMoveSpd, 2.5f);
        EXPECT_FLOAT_EQ(subWave.interval, 0.25f);
    }
    EXPECT_EQ(wave.rscGainList, (std::vector<int32_t>{7, 9})) << "rewards are truncated";
    EXPECT_EQ(wave.lifeGain, 0);
    EXPECT_EQ(wave.energyGain, 0);
}

// The authored numbers are floats because they come from variables; the expected ones are whole
// after truncation.
struct CountCase {
    const char* name;
    float subWaves, creeps;
    size_t expectedSubWaves;
    int expectedTotal;
};

// The number of sub-waves is the smaller of the two truncated values, but at least 1. Each
// sub-wave gets one creep for free and the truncated creep count is spread on top. So 3 and 10
// give 3 + 10 = 13 creeps, 5 and 3 give 3 sub-waves with 3 + 3 = 6, and 2.9 and 6.7 give 2 + 6 =
// 8.
const CountCase countCases[] = {
    {"creeps handed out on top of one each", 3, 10, 3, 13},
    {"fewer creeps than sub-waves: one sub-wave per creep", 5, 3, 3, 6},
    {"no sub-waves authored still gives one", 0, 4, 1, 5},
    {"nothing to hand out still gives one creep", 4, 0, 1, 1},
    {"fractions are truncated", 2.9f, 6.7f, 2, 8},
};

TEST_F(WaveGeneratorTest, SubWaveCountsAndCreepTotals) {
    AddPaths(2);
    AddKind("Runner", 0);
    for (const CountCase& c : countCases) {
        SCOPED_TRACE(c.name);
        generator.subWaveCount = Fixed(c.subWaves);
        generator.unitCount = Fixed(c.creeps);
        // The variables are fixed, so the size and total must be the same at all 20 indices; only
        // the split between the sub-waves may vary.
        for (int id = 0; id < 20; ++id) {
            const Wave wave = *generator.Generate(id);
            ASSERT_EQ(wave.subWaveList.size(), c.expectedSubWaves);
            EXPECT_EQ(CreepTotal(wave), c.expectedTotal);
            for (const SubWave& subWave : wave.subWaveList) EXPECT_GE(subWave.count, 1);
        }
    }
}

// travelMin and travelMax bound what the walk adds to the duration once the last creep has
// spawned.
struct DurationCase {
    const char* name;
    std::vector<float> pathLengths;
    float speed;
    bool pathGone;
    float travelMin, travelMax;  // seconds on top of the spawning
};

// A path of 10 at speed 2 takes 5 seconds, of which 0.5 to 0.8 is 2.5 to 4. With a second path of
// 40 the longest walk is 20 seconds, giving 10 to 16. That row needs a sub-wave on the long path
// in every wave, since the short path alone would add at most 4 seconds. Speed 0 must add nothing
// rather than divide by zero.
const DurationCase durationCases[] = {
    {"half to four fifths of the walk", {10}, 2, false, 2.5f, 4},
    {"the longest walk of the sub-waves", {10, 40}, 2, false, 10, 16},
    {"no speed: no walking time", {10}, 0, false, 0, 0},
    {"a path gone since the start: no walking time", {10}, 2, true, 0, 0},
};

TEST_F(WaveGeneratorTest, DurationCoversTheSpawningAndPartOfTheLongestWalk) {
    ProceduralUnitSetting& kind = AddKind("Runner", 0);
    kind.interval = Fixed(2);
    generator.subWaveCount = Fixed(2);
    generator.unitCount = Fixed(6);
    for (const DurationCase& c : durationCases) {
        SCOPED_TRACE(c.name);
        kind.speed = Fixed(c.speed);
        // Paths from the previous case go first, or their lengths would mix into this one. The
        // reference to the kind stays usable, as no further kind is added.
        generator.pathList.clear();
        for (float length : c.pathLengths) AddPath(length);
        // The entry stays in pathList while its object is gone. Generate must still return a wave,
        // as the list is not empty, but may count no walking time for it.
        if (c.pathGone) Engine::Current().DestroyImmediate(generator.pathList[0]->GetGameObject());
        for (int id = 0; id < 20; ++id) {
            const Wave wave = *generator.Generate(id);
            float spawning = 0;
            for (size_t i = 0; i < wave.subWaveList.size(); ++i) {
                const SubWave& subWave = wave.subWaveList[i];
                EXPECT_GE(subWave.delay, 1.0f * static_cast<float>(i)) << "sub-waves start one to three seconds apart";
                EXPECT_LE(subWave.delay, 3.0f * static_cast<float>(i));
                // The first creep appears right at the delay, so only count - 1 intervals follow.
                // A delay of 2 with 4 creeps at interval 2 ends at 2 + 2 x 3 = 8 seconds. The
                // wave's spawning ends with its latest sub-wave, which need not be the last one in
                // the list.
                spawning = std::max(spawning, subWave.delay + subWave.interval * static_cast<float>(subWave.count - 1));
            }
            // The small margin absorbs float rounding at the ends of the range.
            EXPECT_GE(wave.duration, spawning + c.travelMin - 1e-4f);
            EXPECT_LE(wave.duration, spawning + c.travelMax + 1e-4f);
        }
    }
}

// Similar sub-waves share the creeps evenly and drop the remainder: 10 / 3 gives 3 each, 9 in all,
// without the free creep per sub-wave of the normal mode. The kinds keep their default deviation
// and there are two of them, so equal HP, interval and unit show that these are not chosen anew
// for each sub-wave.
TEST_F(WaveGeneratorTest, SimilarSubWavesAreIdenticalAndStartTogether) {
    AddPaths(1);
    AddKind("Runner", 0);
    AddKind("Tank", 0);
    generator.similarSubWave = true;
    generator.subWaveCount = Fixed(3);
    generator.unitCount = Fixed(10);
    for (int id = 0; id < 10; ++id) {
        const Wave wave = *generator.Generate(id);
        ASSERT_EQ(wave.subWaveList.size(), 3u);
        const SubWave& first = wave.subWaveList[0];
        for (const SubWave& subWave : wave.subWaveList) {
            EXPECT_EQ(subWave.count, 3);
            EXPECT_EQ(subWave.delay, 0);
            EXPECT_EQ(subWave.unit, first.unit);
            EXPECT_EQ(subWave.overrideHP, first.overrideHP);
            EXPECT_EQ(subWave.interval, first.interval);
        }
    }
}

TEST_F(WaveGeneratorTest, KindsAppearFromTheirMinimumWave) {
    AddPaths(1);
    // Both counts are 6, because fewer creeps than sub-waves would cut the number of sub-waves and
    // with it the number of kinds drawn per wave.
    generator.subWaveCount = Fixed(6);
    generator.unitCount = Fixed(6);
    AddKind("Early", 3);
    AddKind("Late", 5);
    // Indices 0 and 1 are wave numbers 1 and 2, below both minimums. Indices 2 and 3 are numbers 3
    // and 4, where only Early qualifies. From index 4, number 5, Late joins in, and ten waves of
    // six sub-waves leave plenty of draws to see both.
    EXPECT_EQ(KindsUsed(0, 2), (std::set<std::string>{"Early"})) << "before any is allowed, the earliest";
    EXPECT_EQ(KindsUsed(2, 2), (std::set<std::string>{"Early"}));
    EXPECT_EQ(KindsUsed(4, 10), (std::set<std::string>{"Early", "Late"}));
}

TEST_F(WaveGeneratorTest, WhichKindStandsInWhenNoneIsAllowedYet) {
    AddPaths(1);
    generator.subWaveCount = Fixed(6);
    generator.unitCount = Fixed(6);
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> kinds;  // minWave, enabled of kinds A, B, C
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"the smallest minimum wave", {{9, true}, {4, true}, {6, true}}, {"B"}},
        {"the first of equal minimum waves", {{7, true}, {4, true}, {4, true}}, {"B"}},
        {"disabled kinds are passed over", {{9, true}, {4, false}, {6, true}}, {"C"}},
        {"disabled kinds never appear once others are allowed", {{0, true}, {0, false}, {1, true}}, {"A", "C"}},
        {"nothing enabled: the first kind", {{5, false}, {0, false}}, {"A"}},
    };
    const char* names[] = {"A", "B", "C"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list, so that names and positions match: the first kind
        // is A, the second B, the third C.
        generator.unitSettingList.clear();
        for (size_t i = 0; i < c.kinds.size(); ++i) AddKind(names[i], c.kinds[i].first, c.kinds[i].second);
        EXPECT_EQ(KindsUsed(0, 3), c.expected);  // wave numbers 1 to 3
    }
}

// Missing kinds don't prevent a wave as missing paths do: Generate still returns one, with empty
// units.
TEST_F(WaveGeneratorTest, WithoutKindsSubWavesHaveNoTemplate) {
    AddPaths(1);
    const Wave wave = *generator.Generate(0);
    for (const SubWave& subWave : wave.subWaveList) EXPECT_FALSE(subWave.unit);
}

TEST_F(WaveGeneratorTest, ASinglePathTakesEverySubWave) {
    AddPaths(1);
    AddKind("Runner", 0);
    generator.subWaveCount = Fixed(5);
    generator.unitCount = Fixed(10);
    // With one path there is no neighbour to move to, so the setting must make no difference.
    for (bool spread : {true, false}) {
        SCOPED_TRACE(spread);
        generator.utiliseAllPath = spread;
        for (int id = 0; id < 5; ++id) {
            const Wave wave = *generator.Generate(id);
            for (const SubWave& subWave : wave.subWaveList) EXPECT_EQ(subWave.path, generator.pathList[0]);
        }
    }
}

// With two paths and two sub-waves, spreading always puts them on different paths; without it the neighbour
// is taken only a quarter of the time, so sub-waves often share their path.
TEST_F(WaveGeneratorTest, SpreadingSendsSubWavesDownDifferentPaths) {
    AddPaths(2);
    AddKind("Runner", 0);
    generator.subWaveCount = Fixed(2);
    // Four creeps for two sub-waves keep both sub-waves, which the access to index 1 below depends
    // on.
    generator.unitCount = Fixed(4);
    for (bool spread : {true, false}) {
        SCOPED_TRACE(spread);
        generator.utiliseAllPath = spread;
        int shared = 0;
        std::set<PathTD*> pathsUsed;
        for (int id = 0; id < 40; ++id) {
            const Wave wave = *generator.Generate(id);
            shared += wave.subWaveList[0].path == wave.subWaveList[1].path;
            for (const SubWave& subWave : wave.subWaveList) pathsUsed.insert(subWave.path.Get());
        }
        // Checked in both modes: even sub-waves that share a path must not use the same one in
        // every wave.
        EXPECT_EQ(pathsUsed.size(), 2u);
        if (spread) {
            EXPECT_EQ(shared, 0);
        } else {
            // Staying on the path three times in four would give about 30 shared waves out of 40,
            // so 10 leaves a wide margin for chance.
            EXPECT_GT(shared, 10);
        }
    }
}

TEST_F(WaveGeneratorTest, InitFitsTheRewardsToTheResourcesAndDropsPathsThatAreGone) {
    ResourceManager& resources = scene.Add<ResourceManager>("Resources");
    ResourceManager::instance.Set(resources);  // as its initialisation would; its destruction clears it
    resources.rscList.resize(2);
    AddPaths(3);
    Engine::Current().DestroyImmediate(generator.pathList[1]->GetGameObject());
    // Taken before Init, which closes the gap in pathList and so moves the third path to index 1.
    const Ref<PathTD> kept[] = {generator.pathList[0], generator.pathList[2]};
    // With a kind already present Init has no reason to fill the list from the database.
    AddKind("Runner", 0);

    struct Case {
        size_t authored;
        const char* name;
    };
    // Init runs twice on the same generator: the first call removes the dead path and the second
    // must leave the two others alone. With no authored rewards both are defaults starting at 5;
    // with three, the first two keep their 8.
    for (const Case& c : {Case{0, "missing rewards get defaults"}, Case{3, "extra rewards are dropped"}}) {
        SCOPED_TRACE(c.name);
        generator.rscSettingList.assign(c.authored, Fixed(8));
        generator.Init();
        ASSERT_EQ(generator.rscSettingList.size(), 2u);
        EXPECT_EQ(generator.rscSettingList[0].startValue, c.authored ? 8 : 5);
    }
    ASSERT_EQ(generator.pathList.size(), 2u);
    EXPECT_EQ(generator.pathList[0], kept[0]);
    EXPECT_EQ(generator.pathList[1], kept[1]);
    EXPECT_EQ(generator.unitSettingList.size(), 1u) << "authored kinds stay as they are";
}

// Uses a database built by hand rather than the shared one, so neither content nor components on
// the creeps are needed.
TEST_F(WaveGeneratorTest, EveryCreepOfTheDatabaseCanBecomeAKind) {
    CreepDB database;
    database.creepList = {&Object("Runner"), &Object("Tank")};
    generator.UseEveryCreepOf(database);
    ASSERT_EQ(generator.unitSettingList.size(), 2u);
    EXPECT_EQ(generator.unitSettingList[0].unit, database.creepList[0]);
    EXPECT_EQ(generator.unitSettingList[1].unit, database.creepList[1]);
    EXPECT_EQ(generator.unitSettingList[1].minWave, 0);
    EXPECT_TRUE(generator.unitSettingList[1].enabled);
}

// A level that names no kinds draws on every creep of the shipped database, each with its creep found.
TEST_F(WaveGeneratorTest, WithoutKindsInitTakesEveryCreepOfTheDatabase) {
    AddPaths(1);
    generator.subWaveCount = Fixed(4);
    generator.Init();
    const CreepDB& database = CreepDB::Get();
    // Without this check an empty database would let the comparisons below pass with nothing
    // compared.
    ASSERT_FALSE(database.creepList.empty());
    ASSERT_EQ(generator.unitSettingList.size(), database.creepList.size());
    for (size_t i = 0; i < database.creepList.size(); ++i) {
        const ProceduralUnitSetting& kind = generator.unitSettingList[i];
        EXPECT_EQ(kind.unit, database.creepList[i]);
        ASSERT_TRUE(kind.unitC);
        // Init has to look the component up once per kind, because the sub-waves made below take
        // unitC from their kind.
        EXPECT_EQ(kind.unitC.Get(), kind.unit->GetComponent<UnitCreep>());
    }
    const Wave wave = *generator.Generate(0);
    for (const SubWave& subWave : wave.subWaveList) {
        ASSERT_TRUE(subWave.unitC);
        EXPECT_EQ(&subWave.unitC->GetGameObject(), subWave.unit.Get()) << "the sub-wave carries its kind's creep";
    }
}

TEST(CreepDB, ListsCreepTemplatesByName) {
    Engine engine;
    TempContent content;
    // The templates are written before the database that names them, as loading resolves each
    // entry to its template.
    content.Write("prefabs/Creeps/Runner.json", R"({ "name": "Runner", "components": [{"type": "UnitCreep"}] })");
    content.Write("prefabs/Creeps/Tank.json", R"({ "name": "Tank", "components": [{"type": "UnitCreep"}] })");
    content.Write("DB_Citadel/CreepDB.json", R"({ "creepList": [ "prefab:Creeps/Runner", "prefab:Creeps/Tank" ] })");
    CreepDB database;
    // LoadRecord returns an empty string on success and a message otherwise, so comparing with ""
    // also prints the reason when it fails.
    ASSERT_EQ(Content::LoadRecord(CreepDB::resourcePath, database), "");
    ASSERT_EQ(database.creepList.size(), 2u);
    EXPECT_EQ(database.creepList[0]->name, "Runner");
    EXPECT_EQ(database.creepList[1]->name, "Tank");

    content.Write("DB_Citadel/CreepDB.json", R"({ "creepList": [ "prefab:Creeps/Ghost" ] })");
    EXPECT_NE(Content::LoadRecord(CreepDB::resourcePath, database).find("unknown template \"Creeps/Ghost\""),
              std::string::npos);
    EXPECT_EQ(database.creepList.size(), 2u) << "a refused file leaves the database as it was";
}

// Writes only some fields, to show that loading lays a file over the defaults. A kind's HP keeps a
// maximum of 50 and its shield 25, so nested variables start from the defaults of the kind rather
// than from one common set.
TEST(WaveGenerator, ReadsItsSettingsFromContent) {
    test::BattleTestScene scene;
    TempContent content;
    content.Write("prefabs/Creeps/Runner.json", R"({ "name": "Runner", "components": [ { "type": "UnitCreep" } ] })");
    content.Write("Generator.json", R"({ "similarSubWave": true, "utiliseAllPath": false,
        "subWaveCount": { "startValue": 2, "maxValue": 4 },
        "rscSettingList": [ { "incMultiplier": 3 } ],
        "unitSettingList": [ { "unit": "prefab:Creeps/Runner", "minWave": 2, "HP": { "incMultiplier": 5 } } ] })");
    WaveGenerator generator;
    ASSERT_EQ(Content::LoadRecord("Generator", generator), "");
    EXPECT_TRUE(generator.similarSubWave);
    EXPECT_FALSE(generator.utiliseAllPath);
    EXPECT_EQ(generator.subWaveCount.startValue, 2);
    EXPECT_EQ(generator.subWaveCount.maxValue, 4);
    EXPECT_EQ(generator.subWaveCount.devMultiplier, 0.2f);
    EXPECT_EQ(generator.rscSettingList.at(0).incMultiplier, 3);
    const ProceduralUnitSetting& kind = generator.unitSettingList.at(0);
    EXPECT_EQ(kind.unit->name, "Runner");
    EXPECT_EQ(kind.minWave, 2);
    EXPECT_EQ(kind.HP.incMultiplier, 5);
    EXPECT_EQ(kind.HP.maxValue, 50) << "unwritten fields keep the kind's own defaults";
    EXPECT_EQ(kind.shield.maxValue, 25);
}

}  // namespace
}  // namespace citadel
