// The save database as a damaged disk or a meddling player leaves it: each input is the file citadel.db of a data
// directory. The stores open it as the game starts (setting a damaged file aside, reading what can be read), run
// the main menu's first start on it, read every kind of record and write one of each. A file set aside as damaged
// counts as refused. The database skips syncing each commit: the file is thrown away after each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "FuzzContent.h"
#include "FuzzTally.h"
#include "platform/LevelList.h"
#include "platform/engine/SceneManager.h"
#include "platform/local/LocalLevelProfile.h"
#include "platform/local/LocalPlayServices.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqlitePrefStore.h"
#include "platform/local/SqliteSaveStore.h"
#include "progression/FirstRun.h"

namespace {

namespace fs = std::filesystem;

citadel::LevelList TwoLevels() {
    citadel::LevelList list;
    list.levels = {{"Start", "", false}, {"Level 1", "", true}, {"Level 2", "Level 1", true}};
    return list;
}

// True when the file was used as the game's database.
bool Play(const fs::path& dataDir) {
    citadel::SqliteDatabase database(dataDir, citadel::_Syncing::OffForTests);
    citadel::SqliteSaveStore save(database);
    citadel::SqlitePrefStore prefs(database);
    citadel::LocalPlayServices play(database);
    citadel::SceneManager scenes;
    citadel::LocalLevelProfile levels(database, scenes, TwoLevels(), {"Start", "Level 1", "Level 2"});
    citadel::FirstRun::InitMainMenu(save);
    (void)save.LoadInt("Gear");
    save.SaveInt(7, "Gear");
    (void)prefs.GetInt("Citadel_UnlockedPerkCount", 0);
    prefs.SetInt("Citadel_UnlockedPerkCount", 1);
    (void)play.Leaderboards();
    (void)play.UnlockedAchievements();
    play.ReportScore("Leaderboard05", 12);
    play.UnlockAchievement("quest1");
    (void)levels.IsLocked("Level 2");
    levels.Complete("Level 1", 2);
    return database.IsPersistent() && database.SetAsidePath().empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzTally::Start("save_database");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dataDir = citadel::fuzz::FuzzRoot() / "data";
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);  // the last input's file, or what it was set aside as
    fs::create_directories(dataDir);
    citadel::fuzz::WriteInput(dataDir / citadel::SqliteDatabase::fileName, data, size);
    citadel::fuzz::FuzzTally::Count(Play(dataDir));
    return 0;
}
