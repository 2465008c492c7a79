// Two installations of the game that share one cloud folder are two devices of one player: progress saved to the
// cloud on one is restored on the other through the settings screen.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/ScratchDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Text.h"
#include "platform/local/LocalLevelProfile.h"
#include "platform/local/LocalPlayServices.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"
#include "progression/FirstRun.h"
#include "progression/NewSave.h"
#include "progression/SaveGameControl.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Forty levels in a chain: each names the one before it as its condition, and Level 1 has an empty
// one. Completing Level 6 therefore opens Level 7 and leaves Level 8 locked, which the restore
// checks rely on.
LevelList Campaign() {
    LevelList list;
    for (int level = 1; level <= 40; ++level)
        list.levels.push_back(
            {"Level " + std::to_string(level), level == 1 ? "" : "Level " + std::to_string(level - 1), true});
    return list;
}

// One installation: its own data directory and save database, the shared cloud folder.
struct Device {
    Device(SceneManager& scenes, const std::filesystem::path& cloud)
        : database(data.Path()), save(database), levels(database, scenes, Campaign(), {}), play(database, cloud) {
        // Gives the fresh save its starting values before any screen reads it.
        FirstRun::InitMainMenu(save);
    }
    // The current services are process-wide, and both devices live in this one process. All three
    // must switch together, or a screen would mix one device's save with the other's levels or
    // cloud access.
    void MakeCurrent() {
        SaveStore::SetCurrent(&save);
        LevelProfile::SetCurrent(&levels);
        PlayServices::SetCurrent(&play);
    }

    // The order matters: the database opens in this directory, and the save, levels and play
    // services are built on the database. Destruction runs in reverse, so the directory outlives
    // them all.
    test::ScratchDirectory data;
    SqliteDatabase database;
    SqliteSaveStore save;
    LocalLevelProfile levels;
    LocalPlayServices play;
};

struct CloudSaveTest : ::testing::Test {
    CloudSaveTest() { engine.Scenes().CreateScene("Settings"); }

    // Opens the settings screen on `device`; the saved game is opened before its first frame.
    NewSave& OpenSettings(Device& device) {
        // The frame after Destroy runs while the old device is still current, so whatever the old
        // screen does on its way out meets its own services. A NewSave reference from an earlier
        // call must not be used after this point.
        if (screen != nullptr) engine.Destroy(*screen);
        engine.Frame(kFrame);
        device.MakeCurrent();
        screen = &GameObject::Create("Settings");
        SaveGameControl& control = screen->AddComponent<SaveGameControl>();
        Text& log = screen->AddComponent<Text>();
        NewSave& newSave = screen->AddComponent<NewSave>();
        // Both references must be set before the frame below, because opening the saved game
        // already reports its result in LogText.
        newSave.saveGameControl = control;
        newSave.LogText = log;
        engine.Frame(kFrame);
        return newSave;
    }
    static const std::string& Log(const NewSave& screen) { return screen.LogText->text; }

    test::ScratchDirectory cloud;
    Engine engine;
    // Both devices get the same subfolder, which the fixture itself does not create. The engine is
    // declared earlier because the devices need its scenes.
    Device phone{engine.Scenes(), cloud.Path() / "cloud"};
    Device tablet{engine.Scenes(), cloud.Path() / "cloud"};
    // The screen opened last, or null before the first; OpenSettings destroys it before making
    // another.
    GameObject* screen = nullptr;
};

TEST_F(CloudSaveTest, ProgressSavedOnOneDeviceIsRestoredOnTheOther) {
    phone.save.SaveInt(3, "GunRange");
    phone.save.SaveInt(1, "SlowAoe");
    phone.save.SaveInt(5000, "Gear");
    // Six completed levels put the frontier at Level 7, the name expected in the restore message.
    for (int level = 1; level <= 6; ++level) phone.levels.Complete("Level " + std::to_string(level), 3);
    NewSave& onPhone = OpenSettings(phone);
    EXPECT_EQ(Log(onPhone), "Open done");
    onPhone.SaveToCloud();
    EXPECT_EQ(Log(onPhone), "Saved to the cloud.");
    // The name is fixed and not tied to a device, so the tablet finds what the phone wrote.
    EXPECT_TRUE(std::filesystem::exists(cloud.Path() / "cloud" / "TestingSameName.save"));
    const LogCapture log;
    onPhone.ShowSaveGameui();
    EXPECT_TRUE(log.Contains("select done!TestingSameName")) << log.Text();

    NewSave& onTablet = OpenSettings(tablet);
    onTablet.RestoreFromCloud();
    EXPECT_EQ(Log(onTablet), "Restored from the cloud: 5000 Gear, the campaign open up to Level 7.");
    EXPECT_EQ(tablet.save.LoadInt("GunRange"), 3);
    EXPECT_EQ(tablet.save.LoadInt("SlowAoe"), 1);
    EXPECT_EQ(tablet.save.LoadInt("Gear"), 5000);
    // Nothing here writes Tutorial directly, and a refused restore leaves it at 0 in a later test,
    // so the 1 comes from restoring progress.
    EXPECT_EQ(tablet.save.LoadInt("Tutorial"), 1);
    EXPECT_FALSE(tablet.levels.IsLocked("Level 7"));
    EXPECT_TRUE(tablet.levels.IsLocked("Level 8"));

    // The tablet plays on and saves; the phone takes the newer progress back.
    tablet.save.SaveInt(6100, "Gear");
    // Opens Level 8, so the phone can show that it received the tablet's progress and not its own
    // earlier save, which ended at Level 7.
    tablet.levels.Complete("Level 7", 2);
    onTablet.SaveToCloud();
    NewSave& backOnPhone = OpenSettings(phone);
    backOnPhone.RestoreFromCloud();
    // The restored Gear replaces the phone's 5000; it is not added to it.
    EXPECT_EQ(phone.save.LoadInt("Gear"), 6100);
    EXPECT_FALSE(phone.levels.IsLocked("Level 8"));
    EXPECT_EQ(Log(backOnPhone), "Restored from the cloud: 6100 Gear, the campaign open up to Level 8.");
}

TEST_F(CloudSaveTest, ProgressThatDoesNotFitTheStringIsNotSaved) {
    phone.save.SaveInt(12, "GunRange");  // edited by hand: no shop sells it
    NewSave& onPhone = OpenSettings(phone);
    onPhone.SaveToCloud();
    EXPECT_EQ(Log(onPhone),
              "Not saved to the cloud. The level of \"GunRange\" is 12, but the shop sells only 4 levels of it.");
    // The level is checked before anything is written, so a refused save leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(cloud.Path() / "cloud" / "TestingSameName.save"));
}

TEST_F(CloudSaveTest, AnEmptyCloudRestoresNothing) {
    tablet.save.SaveInt(80, "Gear");
    NewSave& onTablet = OpenSettings(tablet);
    const LogCapture log;
    onTablet.ShowSaveGameui();
    EXPECT_TRUE(
        log.Contains("select false\"select save\": no saved games in '" + (cloud.Path() / "cloud").string() + "'"))
        << log.Text();
    onTablet.RestoreFromCloud();
    // Finding nothing is reported as a message, and the local 80 Gear stay as they were.
    EXPECT_EQ(Log(onTablet), "no save data");
    EXPECT_EQ(tablet.save.LoadInt("Gear"), 80);
}

TEST_F(CloudSaveTest, ASavedGameThatIsNoSaveStringIsRefusedAndChangesNothing) {
    std::filesystem::create_directories(cloud.Path() / "cloud");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // screen opens it.
    std::ofstream(cloud.Path() / "cloud" / "TestingSameName.save")
        << "0000000000000000000000000000 09 000000000000000x";
    tablet.save.SaveInt(80, "Gear");
    NewSave& onTablet = OpenSettings(tablet);
    onTablet.RestoreFromCloud();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(Log(onTablet).rfind("The cloud save was not restored. The Gear amount", 0), 0u) << Log(onTablet);
    EXPECT_EQ(tablet.save.LoadInt("Gear"), 80);
    // A successful restore leaves this at 1, so 0 shows that the refusal came before any part was
    // applied.
    EXPECT_EQ(tablet.save.LoadInt("Tutorial"), 0);
}

TEST_F(CloudSaveTest, ACloudFolderThatCannotBeMadeIsNamedAndNothingIsWritten) {
    // A plain file occupies the path, so no directory can be created there.
    std::ofstream(cloud.Path() / "taken") << "a file where the folder should be";
    Device offline(engine.Scenes(), cloud.Path() / "taken");
    NewSave& screenOn = OpenSettings(offline);
    EXPECT_EQ(Log(screenOn).rfind("open Error: ", 0), 0u) << Log(screenOn);
    screenOn.SaveToCloud();
    screenOn.RestoreFromCloud();
    EXPECT_EQ(Log(screenOn).rfind("open Error: ", 0), 0u) << "nothing was tried without an open game";
}

}  // namespace
}  // namespace citadel
