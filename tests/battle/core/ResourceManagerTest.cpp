/*
 * Drives the resource manager through its static calls and checks the stored amounts, the
 * announced changes and the values carried between levels. One fixture registers a manager with
 * two resources, 100 and 50, and records what the resource event sends, so a case can compare what
 * was stored with what was announced. The carry cases use lists as long as the database's and
 * depend on order: Init first, then spending, then the end of the level or its restart, then the
 * next scene in the same engine.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <vector>

#include "BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceDB.h"
#include "battle/core/ResourceManager.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

using test::BattleTestScene;

// Copies the values out of the static resource list, so a result taken earlier does not follow
// later changes.
std::vector<int> Amounts() {
    std::vector<int> amounts;
    for (const Rsc& rsc : ResourceManager::GetResourceList()) amounts.push_back(rsc.value);
    return amounts;
}

// A manager with two resources at the given amounts, independent of the shipped database.
class ResourceManagerTest : public ::testing::Test {
protected:
    // Registering the manager makes the static calls reach this one. Resizing the list to two
    // entries fixes the length that cost and gain lists must have, and must come before
    // SetAmounts, which writes into existing entries.
    void SetUp() override {
        manager = &scene.Add<ResourceManager>("Resources");
        ResourceManager::instance.Set(*manager);
        manager->rscList.resize(2);
        SetAmounts({100, 50});
    }
    // Writes by index without growing the list, so amounts may have at most as many entries as
    // rscList.
    void SetAmounts(const std::vector<int>& amounts) {
        for (size_t i = 0; i < amounts.size(); ++i) manager->rscList[i].value = amounts[i];
    }
    BattleTestScene scene;
    ResourceManager* manager = nullptr;
    std::vector<std::vector<int>> changes;
    // The payload arrives as a span over storage owned elsewhere, so it is copied. Being declared
    // after changes, the subscription is destroyed before the vector its callback writes to.
    Subscription heard =
        Citadel::onResourceE.Subscribe([this](std::span<const int> c) { changes.emplace_back(c.begin(), c.end()); });
};

TEST_F(ResourceManagerTest, SpendNeverGoesBelowZeroAndAnnouncesTheFullChange) {
    std::vector<int> cost{30, 60};
    // 100 - 30 leaves 70, while 50 - 60 would be -10 and is held at 0. The event still carries
    // -60, not the 50 that was really taken.
    ResourceManager::SpendResource(cost);
    EXPECT_EQ(Amounts(), (std::vector<int>{70, 0}));
    EXPECT_EQ(changes, (std::vector<std::vector<int>>{{-30, -60}}));
    EXPECT_EQ(cost, (std::vector<int>{-30, -60})) << "the caller's list becomes the payload";
}

TEST_F(ResourceManagerTest, SufficiencyNamesTheFirstShortResource) {
    struct Case {
        std::vector<int> cost;
        int expected;
    };
    // The result is the index of the first resource that falls short: 60 exceeds 50 at index 1,
    // 120 exceeds 100 at index 0. -1 means the cost can be paid, even when it takes exactly
    // everything, and -99 means the list has the wrong length.
    const Case cases[] = {{{30, 60}, 1}, {{120, 10}, 0}, {{20, 10}, -1}, {{100, 50}, -1}, {{30}, -99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cost));
        EXPECT_EQ(ResourceManager::HasSufficientResource(c.cost), c.expected);
    }
}

TEST_F(ResourceManagerTest, WrongLengthListsAreIgnoredAndLogged) {
    LogCapture log;
    EXPECT_EQ(ResourceManager::HasSufficientResource(std::vector<int>{1, 2, 3}), -99);
    // The logged numbers are the manager's count, 2, followed by the length of the list passed in,
    // 3.
    EXPECT_TRUE(log.Contains("error, resource number doesnt match!    2     3")) << log.Text();
    std::vector<int> shortList{5};
    ResourceManager::SpendResource(shortList);
    ResourceManager::GainResource(shortList);
    EXPECT_EQ(Amounts(), (std::vector<int>{100, 50}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ResourceManagerTest, NegativeGainStopsAtZero) {
    // 100 - 500 is held at 0 and 50 + 5 gives 55. As with spending, the announced change stays
    // -500.
    std::vector<int> gain{-500, 5};
    ResourceManager::GainResource(gain);
    EXPECT_EQ(Amounts(), (std::vector<int>{0, 55}));
    EXPECT_EQ(changes, (std::vector<std::vector<int>>{{-500, 5}}));
}

TEST(ResourceMultipliersTest, PerkAndCallerMultipliersAddUpAndRoundToTheNearest) {
    std::vector<int> gain{10, 10};
    const std::vector<float> creepKilled{0.25f, 0.1f};
    // The multipliers are summed onto 1 before multiplying: 10 * (1 + 0.5 + 0.25) = 17.5, rounded
    // to 18. Applying them one after the other would give 18.75 and so 19.
    ResourceManager::ApplyMultipliers(gain, std::vector<float>{0.5f, 0.0f}, creepKilled);
    EXPECT_EQ(gain, (std::vector<int>{18, 11}));

    std::vector<int> small{3, 100, 7};
    // 3 * 1.5 = 4.5 becomes 5 and 7 * 1.1 = 7.7 becomes 8, so neither is cut down to the whole
    // number below.
    ResourceManager::ApplyMultipliers(small, std::vector<float>{0.5f, 0.05f, 0.1f}, {});
    EXPECT_EQ(small, (std::vector<int>{5, 105, 8})) << "halves up; +5 % of 100 is 105, not 104";

    std::vector<int> untouched{3};
    const std::vector<float> multiplier{0.5f};
    ResourceManager::ApplyMultipliers(untouched, {}, multiplier);
    EXPECT_EQ(untouched, (std::vector<int>{3})) << "without perk multipliers the amounts stay as passed";
}

TEST(ResourceRegenTest, FractionalRatesPayWholeUnits) {
    BattleTestScene scene;
    std::vector<std::vector<int>> changes;
    Subscription heard =
        Citadel::onResourceE.Subscribe([&](std::span<const int> c) { changes.emplace_back(c.begin(), c.end()); });
    // One resource gains 0.4 a second, so several seconds pass before a whole unit is due.
    scene.Add<ResourceManager>("Resources", [](ResourceManager& m) {
        m.enableRscGen = true;
        m.rscGenRateList = {0.4f};
        ResourceManager::instance.Set(m);
        m.rscList.resize(1);
    });
    // The rate is added in whole-second steps: 2.95 s at a continuous 0.4 would already be 1.18
    // and would have paid. After the third step the sum is 1.2, one unit is paid and 0.2 stays,
    // which two more steps bring to 1.0.
    scene.RunSeconds(2.95);  // the routine starts with the first frame
    EXPECT_TRUE(changes.empty());
    scene.RunSeconds(0.1);
    EXPECT_EQ(changes, (std::vector<std::vector<int>>{{1}})) << "1.2 accumulated after 3 s";
    scene.RunSeconds(2.0);
    EXPECT_EQ(changes.size(), 2u) << "2.0 accumulated after 5 s";
    Time::SetTimeScale(0.0f);
    scene.RunSeconds(10.0);
    EXPECT_EQ(changes.size(), 2u) << "nothing while paused";
    EXPECT_EQ(Amounts(), (std::vector<int>{2}));
}

// Carrying amounts between levels: the run's record outlives each battle's scene, not the engine.
class ResourceCarryTest : public ::testing::Test {
protected:
    // The level's scene replaces the last one, as a load does.
    static void NextLevel(BattleTestScene& run) {
        run.engine.Scenes().UnloadScene(*run.engine.Scenes().GetActiveScene());
        run.engine.Scenes().CreateScene("Battle");
    }
    // Init is called explicitly because it picks the opening amounts from the carry flag, the
    // starting list and the record of the last level. The starting list is moved into the manager.
    static ResourceManager& Battle(BattleTestScene& scene, bool carry, std::vector<int32_t> starting = {}) {
        ResourceManager& manager = scene.Add<ResourceManager>("Resources", [&](ResourceManager& m) {
            m.carryFromLastScene = carry;
            m.startingValueList = std::move(starting);
        });
        manager.Init();
        return manager;
    }
    // A reference to the database's own list, also used to size the spend lists, since a list of
    // another length is ignored.
    const std::vector<Rsc>& defaults = ResourceDB::Get().rscList;
};

TEST_F(ResourceCarryTest, StartingListOrDatabaseDefaults) {
    ASSERT_FALSE(defaults.empty());
    BattleTestScene scene;
    Battle(scene, false, {777});
    EXPECT_EQ(Amounts()[0], 777);
    // Init also records the opening amounts, which is what a restart later goes back to.
    EXPECT_EQ(ResourceManager::Carry().initialValueList, Amounts());
}

TEST_F(ResourceCarryTest, CarryWithoutAWonLevelKeepsDatabaseDefaults) {
    BattleTestScene scene;
    Battle(scene, true, {777});
    ResourceManager::OnGameOver(false);
    EXPECT_EQ(Amounts()[0], defaults[0].value) << "the starting list is not used when carrying";
    EXPECT_TRUE(ResourceManager::Carry().lastLevelValueList.empty());
}

TEST_F(ResourceCarryTest, WonLevelCarriesItsAmountsAndARestartStartsThemAgain) {
    BattleTestScene run;
    Battle(run, false, {300});
    std::vector<int> spend(defaults.size(), 0);
    // 300 - 45 leaves 255, and winning the level stores that as the amount to carry.
    spend[0] = 45;
    ResourceManager::SpendResource(spend);
    ResourceManager::OnGameOver(true);

    NextLevel(run);
    Battle(run, true);
    EXPECT_EQ(Amounts()[0], 255);
    spend.assign(defaults.size(), 0);
    spend[0] = 100;
    ResourceManager::SpendResource(spend);
    // 155 is left at this point, but the restarted level opens with 255: the amounts it began with
    // count, not those at the moment of the restart.
    ResourceManager::OnRestartLevel();

    NextLevel(run);
    Battle(run, true);
    EXPECT_EQ(Amounts()[0], 255);
}

TEST_F(ResourceCarryTest, ANewRunCarriesNothing) {
    {
        // The inner block ends the first engine before the second scene is made, so its won level
        // has nothing left to hand over.
        BattleTestScene first;
        Battle(first, false, {300});
        ResourceManager::OnGameOver(true);
    }
    BattleTestScene next;
    Battle(next, true, {777});
    EXPECT_EQ(Amounts()[0], defaults[0].value) << "another engine's won level is not this run's";
}

// Amounts near the ends of an int stop there instead of wrapping round (a wave reward of 2147483647 once left 0).
TEST_F(ResourceManagerTest, SumsStopAtTheEndsOfTheirRange) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // Both directions are held between 0 and the largest int. Spending the least int is a gain of
    // 2147483648, which no int can hold even before 100 is added, so the result must be the
    // largest int.
    const struct {
        const char* name;
        std::vector<int> start;
        std::vector<int> change;
        bool spend;
        std::vector<int> amounts;
    } cases[] = {
        {"reward of the largest int", {100, 50}, {kMost, 1}, false, {kMost, 51}},
        {"reward onto the largest amount", {kMost, 0}, {kMost, kMost}, false, {kMost, kMost}},
        {"spend of the least int", {100, 50}, {kLeast, 0}, true, {kMost, 50}},
        {"spend of the largest int", {100, 50}, {kMost, kMost}, true, {0, 0}},
        {"loss of the least int", {100, 50}, {kLeast, kLeast}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetAmounts(c.start);
        // Spending rewrites the list it is given, so a copy is passed and the table row stays as
        // written.
        std::vector<int> change = c.change;
        if (c.spend)
            ResourceManager::SpendResource(change);
        else
            ResourceManager::GainResource(change, {}, false);
        EXPECT_EQ(Amounts(), c.amounts);
    }
}

// A multiplier that takes an amount beyond an int holds it at the end instead of an undefined conversion.
TEST_F(ResourceManagerTest, AMultipliedGainBeyondAnIntStopsAtItsEnd) {
    // The multipliers of 2 add to the base of 1, giving a factor of 3: half the largest int goes
    // past the range and is held at its end, while 10 becomes 30.
    std::vector<int> gain{std::numeric_limits<int>::max() / 2, 10};
    const std::vector<float> triple{2.0f, 2.0f};
    ResourceManager::ApplyMultipliers(gain, std::vector<float>{0.0f, 0.0f}, triple);
    EXPECT_EQ(gain, (std::vector<int>{std::numeric_limits<int>::max(), 30}));
}

}  // namespace
}  // namespace citadel
