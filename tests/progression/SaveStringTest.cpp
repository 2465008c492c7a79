/*
 * Checks the text form of a save: 28 digits of upgrade levels, the highest open level in two
 * digits, and the Gear behind a run of zeros. SaveString converts between text and values and
 * explains a refusal in words, where an empty answer means success. SaveGameControl sits on top:
 * it collects the values from the save store and the level profile, and on a restore it writes
 * them back only after the whole string has been accepted. The campaign tests swap in a
 * forty-level profile before the control is added.
 */
#include "progression/SaveString.h"

#include <string>

#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "progression/SaveGameControl.h"

namespace citadel {
namespace {

// Parentheses matter here: with braces the string would be built from a list of two characters
// instead of 28 zeros.
const std::string kZeros28(28, '0');
// A space and fifteen zeros. With the 28 levels and the three characters before it, 47 characters
// precede the Gear.
const std::string kFiller = " 000000000000000";

// Upgrades that are not listed keep the level a new SaveString starts with, which the tests expect
// to be written as 0.
SaveString Levels(std::initializer_list<std::pair<int, int>> levels, int highest, int gear) {
    SaveString saved;
    for (const auto& [index, level] : levels) saved.levels[index] = level;
    saved.highestLevel = highest;
    saved.gear = gear;
    return saved;
}

TEST(SaveStringTest, TheLayoutPacksLevelsTheHighestLevelAndGear) {
    struct Case {
        const char* name;
        SaveString saved;
        std::string text;
    };
    const Case cases[] = {
        {"nothing bought, up to Level 9, 1234 Gear", Levels({}, 9, 1234), kZeros28 + " 09" + kFiller + "1234"},
        {"Level 1 locked", Levels({}, 0, 5), kZeros28 + " 00" + kFiller + "5"},
        {"no Gear: sixteen zeros at the end", Levels({}, 40, 0), kZeros28 + " 40" + kFiller + "0"},
        {"the most Gear an int holds", Levels({}, 12, 2147483647), kZeros28 + " 12" + kFiller + "2147483647"},
        {"levels in key order", Levels({{0, 4}, {10, 1}, {24, 5}, {27, 3}}, 7, 90),
         "4000000000100000000000005003 07" + kFiller + "90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.saved.Text();
        EXPECT_EQ(text, c.text);
        // 47 characters plus the Gear: one digit gives 48, and the ten digits of the largest int
        // give 57. The filler keeps its length, so the text grows with the amount.
        EXPECT_GE(text.size(), 48u);
        EXPECT_LE(text.size(), 57u);
        SaveString read;
        // Reading the text back must restore the values, and the assertion stops the comparison if
        // the text was refused.
        ASSERT_EQ(SaveString::Parse(text, read), "");
        EXPECT_EQ(read.levels, c.saved.levels);
        EXPECT_EQ(read.highestLevel, c.saved.highestLevel);
        EXPECT_EQ(read.gear, c.saved.gear);
    }
    const std::string text = Levels({}, 9, 1234).Text();
    EXPECT_EQ(text.substr(text.size() - 12), "000000001234") << "an old reader takes the last 12";
}

// Every refusal, each naming what is wrong; nothing of a refused string reaches the save store.
TEST(SaveStringTest, AStringThatBreaksTheLayoutOrTheShopIsRefusedAsAWhole) {
    const std::string valid = kZeros28 + " 09" + kFiller + "1234";
    // Overwrites as many characters as `part` has, so the length stays the same and later
    // positions do not shift. `at` counts from zero while the messages count from one: changing
    // position 4 is reported as character 5.
    auto with = [&](size_t at, const std::string& part) {
        return valid.substr(0, at) + part + valid.substr(at + part.size());
    };
    struct Case {
        const char* name;
        std::string text;
        const char* named;  // a part of the message
    };
    const Case cases[] = {
        {"empty", "", "too short"},
        {"one character short", valid.substr(0, 47), "too short"},
        {"a letter for a level", with(4, "x"), "\"GunCrit\" (character 5)"},
        {"a level the shop does not sell", with(2, "5"), "\"GunRange\" is 5"},
        {"a second level of a once-only upgrade", with(10, "2"), "only 1 level of it"},
        {"a sixth level of the instant kill", with(24, "6"), "only 5 levels"},
        {"no space after the levels", with(28, "0"), "Character 29"},
        {"a letter in the highest level", with(29, "0a"), "must be two digits"},
        {"a level past the campaign's end", with(29, "41"), "ends with Level 40"},
        {"no space after the highest level", with(31, "-"), "Character 32"},
        {"a sign in the Gear", with(32, "-"), "digits only"},
        {"a byte that is not a character", with(50, "\xC3"), "the byte 0xC3"},
        {"Gear past an int", kZeros28 + " 09" + kFiller + "2147483648", "more than a save can hold"},
        {"Gear of more than twelve digits", kZeros28 + " 09" + kFiller + "10000000001234", "10000000001234"},
        {"a filler that is not zeros", kZeros28 + " 09 100000000000000" + "5", "more than a save can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgressionScene scene("Settings");
        // The values are chosen so that a partial restore would show: the valid base string
        // carries GunRange 0 and Gear 1234, neither of which matches what is stored here.
        scene.save.SaveInt(3, "GunRange");
        scene.save.SaveInt(77, "Gear");
        SaveGameControl& control = scene.Add<SaveGameControl>("Cloud");
        const std::string refusal = control.LoadUserGameData(c.text);
        EXPECT_NE(refusal.find(c.named), std::string::npos) << refusal;
        // Accepting the base string would also mark the tutorial as done and open levels up to 9,
        // so these four checks cover upgrades, Gear, tutorial and campaign.
        EXPECT_EQ(scene.save.LoadInt("GunRange"), 3);
        EXPECT_EQ(scene.save.LoadInt("Gear"), 77);
        EXPECT_EQ(scene.save.LoadInt("Tutorial"), 0);
        EXPECT_TRUE(scene.levels.IsLocked("Level 2"));
    }
}

// A save edited by hand can hold values no string carries; they are named before any string is written.
TEST(SaveStringTest, ValuesNoStringCarriesAreNamed) {
    test::ProgressionScene scene("Settings");
    EXPECT_EQ(SaveString::FromStore(scene.save, 3).Refusal(), "");
    scene.save.SaveInt(12, "GunRange");
    EXPECT_EQ(SaveString::FromStore(scene.save, 3).Refusal(),
              "The level of \"GunRange\" is 12, but the shop sells only 4 levels of it.");
    // Back to a valid level first, so that the negative Gear is the only thing left to be named.
    scene.save.SaveInt(0, "GunRange");
    scene.save.SaveInt(-5, "Gear");
    EXPECT_EQ(SaveString::FromStore(scene.save, 3).Refusal(), "The Gear amount -5 is below zero.");
}

// A campaign of all forty levels, won up to `completed`.
struct FullCampaign {
    explicit FullCampaign(int completed) {
        LevelList list;
        list.levels.push_back({"Start", "", false});
        for (int level = 1; level <= 40; ++level)
            list.levels.push_back(
                {"Level " + std::to_string(level), level == 1 ? "" : "Level " + std::to_string(level - 1), true});
        levels = std::make_unique<LocalLevelProfile>(scene.database, scene.engine.Scenes(), list,
                                                     std::vector<std::string>{"Start"});
        // Takes the place of the short-list profile that the scene made current. It uses the same
        // database, so the control must be added after this point to see forty levels.
        LevelProfile::SetCurrent(levels.get());
        // Won in order with one star each; every win opens the following level, so twelve wins
        // leave Level 13 as the last open one.
        for (int level = 1; level <= completed; ++level) levels->Complete("Level " + std::to_string(level), 1);
    }
    // Declared before `levels` and therefore destroyed after it, since the profile works on this
    // scene's database.
    test::ProgressionScene scene{"Settings"};
    std::unique_ptr<LocalLevelProfile> levels;
};

TEST(SaveGameControlTest, TheHighestLevelIsTheLastOpenOneBeforeTheFirstLocked) {
    // The string holds the last open level, not the last won: eight wins give 09 and none give 01.
    // After 39 wins Level 40 is open, and winning it adds nothing because no level follows.
    const std::pair<int, const char*> cases[] = {{8, "09"}, {0, "01"}, {39, "40"}, {40, "40"}};
    for (const auto& [completed, shown] : cases) {
        FullCampaign campaign(completed);
        campaign.scene.save.SaveInt(1234, "Gear");
        SaveGameControl& control = campaign.scene.Add<SaveGameControl>("Cloud");
        EXPECT_EQ(control.LoadUserLevel, shown) << completed;
        EXPECT_EQ(control.SaveGameData(), kZeros28 + " " + shown + kFiller + "1234");
        EXPECT_EQ(control.allSaveGun, kZeros28);
    }
    LevelList locked;
    // Here Level 1 depends on "Start", which has not been completed, so no campaign level is open
    // and the answer is 00.
    locked.levels = {{"Level 1", "Start", true}};
    test::ProgressionScene scene("Settings");
    LocalLevelProfile lockedFirst(scene.database, scene.engine.Scenes(), locked, {});
    LevelProfile::SetCurrent(&lockedFirst);
    EXPECT_EQ(scene.Add<SaveGameControl>("Cloud").LoadUserLevel, "00") << "Level 1 locked";
}

TEST(SaveGameControlTest, ARestoreWritesTheStringsKeysAndOpensTheCampaignUpToItsLevel) {
    FullCampaign campaign(12);
    SaveStore& save = campaign.scene.save;
    // Neither of these keys is carried by the string, so a restore has to leave them as they are.
    save.SaveInt(2, "TreeRange");
    save.SaveInt(1, "Ads");
    SaveGameControl& control = campaign.scene.Add<SaveGameControl>("Cloud");
    ASSERT_EQ(save.LoadInt("Tutorial"), 0);
    // Positions 2 and 24 of the level digits belong to GunRange and Laser1Kill. The highest level,
    // 7, is deliberately below the 13 already open on this save.
    const std::string text = Levels({{2, 3}, {24, 5}}, 7, 4321).Text();
    ASSERT_EQ(control.LoadUserGameData(text), "");
    EXPECT_EQ(save.LoadInt("GunRange"), 3);
    EXPECT_EQ(save.LoadInt("Laser1Kill"), 5);
    // An upgrade the string carries as 0 is expected to read 0 after the restore.
    EXPECT_EQ(save.LoadInt("GoldMine"), 0);
    EXPECT_EQ(save.LoadInt("Gear"), 4321);
    EXPECT_EQ(save.LoadInt("Tutorial"), 1) << "even if the tutorial was never played here";
    EXPECT_EQ(save.LoadInt("TreeRange"), 2) << "not part of the string";
    EXPECT_EQ(save.LoadInt("Ads"), 1);
    // Progress only moves forward: the string reaches Level 7, yet Level 13 stays open and the
    // control still shows 13.
    EXPECT_FALSE(campaign.levels->IsLocked("Level 13")) << "a restore never locks a level";
    EXPECT_EQ(control.LoadUserLevel, "13");
}

TEST(SaveGameControlTest, ARestoreOnANewDeviceOpensTheLevelsItsProgressReached) {
    FullCampaign fresh(0);
    SaveGameControl& other = fresh.scene.Add<SaveGameControl>("Cloud");
    ASSERT_EQ(other.LoadUserGameData(Levels({}, 7, 10).Text()), "");
    // Restoring opens levels up to and including the stored one. They are not counted as won, so
    // Level 6 is open without a completion and Level 8 stays locked.
    EXPECT_FALSE(fresh.levels->IsLocked("Level 7"));
    EXPECT_TRUE(fresh.levels->IsLocked("Level 8"));
    EXPECT_FALSE(fresh.levels->IsCompleted("Level 6")) << "opened, not won";
    EXPECT_EQ(other.LoadUserLevel, "07");
}

}  // namespace
}  // namespace citadel
