/*
 * Runs the bar's upgrade step against made-up saves and checks which stats change on the towers of
 * the shared database. RunStep makes a MapSave the current store, creates a UIBuildButton that
 * loads its levels from it, and calls GetTowerUpdate; the test then reads the result through
 * FirstStats. The database outlives a single test, so the fixture copies the first stats before
 * each test and writes them back afterwards. A test may therefore spoil a stat on purpose to prove
 * that the step wrote it.
 */
#include "ui/battle/TowerUpgradeTable.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/BattleTestScene.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/SaveStore.h"
#include "ui/battle/UIBuildButton.h"

namespace citadel {
namespace {

// The keys the shop would have written, nothing else.
class MapSave : public SaveStore {
public:
    explicit MapSave(std::map<std::string, int> values) : values(std::move(values)) {}
    bool HasKey(const std::string& key) const override { return values.contains(key); }
    // A missing key loads as 0, the same as a stored level 0, so HasKey is what tells a fresh save
    // from one whose levels are all 0.
    int LoadInt(const std::string& key) const override { return HasKey(key) ? values.at(key) : 0; }
    bool LoadBool(const std::string& key) const override { return LoadInt(key) != 0; }
    void SaveInt(int value, const std::string& key) override { values[key] = value; }
    void SaveBool(bool value, const std::string& key) override { SaveInt(value ? 1 : 0, key); }

private:
    std::map<std::string, int> values;
};

// Returns a reference into the database itself: assigning through it changes the tower for whoever
// reads it next. The tower needs at least one stat entry, because front() on an empty vector is
// undefined.
UnitStat& FirstStats(int entry) { return UnitTower::Of(TowerDB::Get().towerList.at(entry))->stats.front(); }

// The step writes into the shared tower database; every test leaves it as authored.
class TowerUpgradeTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These are copies, and the position in `authored` equals the entry number, which TearDown
        // relies on to put each one back.
        for (int entry = 0; entry < TowerUpgradeTable::kEntryCount; ++entry) authored.push_back(FirstStats(entry));
    }
    void TearDown() override {
        SaveStore::SetCurrent(nullptr);
        for (int entry = 0; entry < TowerUpgradeTable::kEntryCount; ++entry) FirstStats(entry) = authored[entry];
    }
    // A bar created with `save` as the current store (its levels load when it wakes) runs the upgrade step.
    void RunStep(std::optional<MapSave> save) {
        // The store keeps a bare pointer to this function's own parameter, so it has to be cleared
        // again before the function returns. An empty optional stands for having no store.
        SaveStore::SetCurrent(save ? &*save : nullptr);
        GameObject::Create("BuildBar").AddComponent<UIBuildButton>().GetTowerUpdate();
        SaveStore::SetCurrent(nullptr);
    }

    test::BattleTestScene scene;
    std::vector<UnitStat> authored;
};

TEST_F(TowerUpgradeTableTest, AFreshSaveStillWritesTheFirstLevelValues) {
    // Without "GoldMine" no level is read, not even a key that is there.
    for (std::optional<MapSave> save : {std::optional<MapSave>{}, std::optional<MapSave>{MapSave({{"GunRange", 3}})}}) {
        // Wrong values go in before each of the two runs, so finding 20 and the listed gold shows
        // that the step wrote them and did not merely leave them alone.
        FirstStats(0).cooldown = 5;
        FirstStats(3).rscGain = {99};
        RunStep(save);
        const int goldPerCycle[] = {5, 6, 8, 10};
        for (int entry = 0; entry < 4; ++entry) {
            EXPECT_FLOAT_EQ(FirstStats(entry).cooldown, 20);
            EXPECT_EQ(FirstStats(entry).rscGain, std::vector<int32_t>{goldPerCycle[entry]});
        }
        EXPECT_FLOAT_EQ(FirstStats(4).range, 4) << "gun range at level 0";
    }
}

// Where one level of one key lands; no expected value means the stat keeps what it had.
struct LevelCase {
    const char* key;
    int level;
    int entry;
    // The accessor returns a reference, so one function both plants the marker value before the
    // step and reads the result after it.
    float& (*field)(UnitStat&);
    std::optional<float> expected;
};

float& Range(UnitStat& s) { return s.range; }
float& DamageMax(UnitStat& s) { return s.damageMax; }
float& Cooldown(UnitStat& s) { return s.cooldown; }
float& Crit(UnitStat& s) { return s.crit.chance; }
float& StunChance(UnitStat& s) { return s.stun.chance; }
float& StunDuration(UnitStat& s) { return s.stun.duration; }
float& SlowMultiplier(UnitStat& s) { return s.slow.slowMultiplier; }
float& Aoe(UnitStat& s) { return s.aoeRadius; }
float& InstantKill(UnitStat& s) { return s.instantKill.chance; }

// One key can give different values on different entries: Laser1Kill at level 5 gives 0.06 on
// entry 23 but 0.05 on entry 20. The listed levels also differ by key: GunRange ignores 5, which
// Laser1Kill accepts, and SlowAoe writes at 1 but not at 0 or 2. The range and damage cases are
// written as base times factor, such as 7 * 1.5 = 10.5.
const LevelCase levelCases[] = {
    {"Laser1Kill", 5, 23, InstantKill, 0.06f},
    {"Laser1Kill", 5, 20, InstantKill, 0.05f},
    {"Laser1Kill", 0, 23, InstantKill, 0.01f},
    {"Laser1Kill", 6, 23, InstantKill, std::nullopt},
    {"SlowAoe", 1, 8, Aoe, 1.0f},
    {"SlowAoe", 1, 11, Aoe, 1.0f},
    {"SlowAoe", 0, 9, Aoe, std::nullopt},
    {"SlowAoe", 2, 9, Aoe, std::nullopt},
    {"GunRange", 2, 5, Range, 4.5f * 1.13f},
    {"LaserRange", 4, 23, Range, 7 * 1.5f},
    {"GunRange", 5, 5, Range, std::nullopt},
    {"GunRange", -1, 5, Range, std::nullopt},
    {"TreeDamage", 3, 27, DamageMax, 138 * 1.5f},
    {"MissileCooldown", 4, 14, Cooldown, 0.8f},
    {"SlowDamage", 3, 10, SlowMultiplier, 0.45f},
    {"SlowDamage", 0, 11, SlowMultiplier, 0.5f},
    {"MissileCrift", 4, 12, Crit, 0.1f},
    {"FireStun", 0, 16, StunChance, 0.02f},
    {"GunMiniStun", 4, 4, StunDuration, std::nullopt},  // only the chance is sold
};

TEST_F(TowerUpgradeTableTest, EachLevelWritesItsValueAndUnlistedLevelsChangeNothing) {
    // No expected value in the table equals this number, so a skipped write can't pass for a real
    // one. It also shows that scaling starts from the authored base: GunRange 2 must give 4.5 *
    // 1.13 = 5.085, not 0.777 * 1.13.
    constexpr float kUntouched = 0.777f;
    for (const LevelCase& c : levelCases) {
        SCOPED_TRACE(std::string(c.key) + " level " + std::to_string(c.level) + " entry " + std::to_string(c.entry));
        c.field(FirstStats(c.entry)) = kUntouched;
        // GoldMine has to be present, even at 0, or the level under test would not be read.
        RunStep(MapSave({{"GoldMine", 0}, {c.key, c.level}}));
        EXPECT_FLOAT_EQ(c.field(FirstStats(c.entry)), c.expected.value_or(kUntouched));
    }
}

TEST_F(TowerUpgradeTableTest, RunningTheStepTwiceGivesTheSameValues) {
    std::map<std::string, int> levels;
    for (const TowerUpgradeTable::Upgrade& upgrade : TowerUpgradeTable::Upgrades()) levels[upgrade.key] = 3;
    // Level 1 is the one the case table shows writing a SlowAoe value, so this key leaves the
    // common level 3.
    levels["SlowAoe"] = 1;
    // Copies the numbers out, so the second run can't alter the first result. An empty rscGain
    // counts as 0, since it has no front element to read.
    auto snapshot = [] {
        std::vector<std::vector<float>> values;
        for (int entry = 0; entry < TowerUpgradeTable::kEntryCount; ++entry) {
            UnitStat& s = FirstStats(entry);
            values.push_back({s.range, s.damageMin, s.damageMax, s.cooldown, s.crit.chance, s.stun.chance,
                              s.slow.slowMultiplier, s.slow.duration, s.aoeRadius, s.instantKill.chance,
                              s.rscGain.empty() ? 0.0f : static_cast<float>(s.rscGain.front())});
        }
        return values;
    };
    RunStep(MapSave(levels));
    const auto once = snapshot();
    RunStep(MapSave(levels));
    EXPECT_EQ(snapshot(), once);
    // 56 * 1.5 is 84; scaling the already scaled value a second time would give 126.
    EXPECT_FLOAT_EQ(FirstStats(7).damageMin, 56 * 1.5f) << "level 3 scales the authored base once";
    EXPECT_EQ(FirstStats(1).rscGain, std::vector<int32_t>{9});
}

TEST_F(TowerUpgradeTableTest, TheLevelsLoadFromTheKeysOfTheSameNamesInSaveOrder) {
    std::map<std::string, int> levels;
    int n = 0;
    // Each key gets its own position, 1 to 29, as its level. A field loaded from the wrong key
    // then shows another key's number.
    for (const TowerUpgradeTable::Upgrade& upgrade : TowerUpgradeTable::Upgrades()) levels[upgrade.key] = ++n;
    ASSERT_EQ(n, 29);
    MapSave save(levels);
    SaveStore::SetCurrent(&save);
    const UIBuildButton& bar = GameObject::Create("BuildBar").AddComponent<UIBuildButton>();
    EXPECT_EQ(bar.GoldMine, 1);
    EXPECT_EQ(bar.SlowAoe, 11);
    EXPECT_EQ(bar.MissileCrift, 15);
    EXPECT_EQ(bar.Laser1Kill, 25);
    EXPECT_EQ(bar.TreeStun, 29);
}

}  // namespace
}  // namespace citadel
