/*
 * Checks how the main menu's start-up component fills in missing save keys, and how the saved
 * sound and advertisement switches reach the label, the audio volumes and the offer object. Each
 * test makes its MemorySave first and any old values go in next. Building a MainMenu then runs one
 * engine frame, so start-up is over before the first expectation reads the store, the label or the
 * RecordingAudio. A value saved after the menu is built would come too late for start-up to see.
 */
#include "progression/StartScript.h"

#include <string>

#include <gtest/gtest.h>

#include "MemorySave.h"
#include "battle/core/BattleTestScene.h"
#include "platform/engine/Text.h"
#include "platform/local/RecordingAudio.h"
#include "progression/NewControl.h"
#include "progression/SaveKeys.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// The main menu's start-up component with its sound label and remove-advertisements offer.
struct MainMenu {
    // The audio controller is set before the frame because start-up applies the volumes that the
    // tests read back from it.
    MainMenu() {
        AudioController::SetCurrent(&audio);
        GameObject& offer = GameObject::Create("AdsObj");
        Text& label = scene.Add<Text>("AudioText");
        start = &scene.Add<StartScript>("StartScript", [&](StartScript& s) {
            s.AdsObj = offer;
            s.AudioText = label;
        });
        scene.engine.Frame(kFrame);
    }
    // A destructor's body runs before the members are destroyed, so the global controller is
    // dropped while audio is still alive.
    ~MainMenu() { AudioController::SetCurrent(nullptr); }
    bool OfferShown() const { return start->AdsObj->IsActiveSelf(); }
    const std::string& Label() const { return start->AudioText->text; }

    // Members are destroyed in reverse order, so declaring audio ahead of the scene makes it
    // outlive the components that may use it.
    RecordingAudio audio;
    BattleTestScene scene;
    StartScript* start = nullptr;
};

TEST(StartScriptTest, AFirstRunWritesEveryKeyWithItsFirstValue) {
    test::MemorySave save;
    const MainMenu menu;
    for (const char* key :
         {"Gear", "Ads", "Tutorial", "Rate", "GooglePlay", "CurrentLevel", "AchivementGear", "CheckLv5"}) {
        // HasKey is asked as well as the value, so that a key nobody wrote cannot pass by reading
        // as 0.
        EXPECT_TRUE(save.store.HasKey(key)) << key;
        EXPECT_EQ(save.store.LoadInt(key), 0) << key;
    }
    for (const char* key : SaveKeys::upgrades) {
        EXPECT_TRUE(save.store.HasKey(key)) << key;
        EXPECT_EQ(save.store.LoadInt(key), 0) << key;
    }
    // Unlike the keys above, Audio starts at 1, which is why the label and both volumes below are
    // expected to be on.
    EXPECT_EQ(save.store.LoadInt("Audio"), 1);
    EXPECT_EQ(menu.Label(), "Sound On");
    EXPECT_EQ(menu.audio.GetSFXVolume(), 1.0f);
    EXPECT_EQ(menu.audio.GetMusicVolume(), 1.0f);
    EXPECT_FALSE(save.store.HasKey("AtomBomb")) << "only the older initialisation writes it";
    EXPECT_TRUE(menu.OfferShown()) << "a first run leaves the offer as the scene has it";
}

TEST(StartScriptTest, AnOlderSaveGainsOnlyItsMissingGroups) {
    test::MemorySave save;
    // The values kept here are nonzero, so a group that ran again and wrote its zeros would show:
    // 700 would turn into 0. No Tree key and no CheckLv5 is saved, so those must be added.
    save.store.SaveInt(700, "Gear");
    save.store.SaveInt(3, "GunRange");
    save.store.SaveInt(1, "Rate");
    save.store.SaveInt(40, "AchivementGear");
    save.store.SaveInt(1, "GooglePlay");
    const MainMenu menu;
    EXPECT_EQ(save.store.LoadInt("Gear"), 700);
    EXPECT_EQ(save.store.LoadInt("GunRange"), 3);
    EXPECT_FALSE(save.store.HasKey("GoldMine")) << "the first group's marker exists, so it is not rerun";
    // A group is judged by its marker and not key by key, so a single key missing from a group
    // already present stays missing.
    EXPECT_FALSE(save.store.HasKey("Tutorial"));
    EXPECT_EQ(save.store.LoadInt("Rate"), 1);
    EXPECT_EQ(save.store.LoadInt("AchivementGear"), 40);
    EXPECT_FALSE(save.store.HasKey("CurrentLevel"));
    for (const char* key : {"TreeRange", "TreeDamage", "TreeCrit", "TreeStun", "CheckLv5"}) {
        EXPECT_TRUE(save.store.HasKey(key)) << key;
        EXPECT_EQ(save.store.LoadInt(key), 0) << key;
    }
}

TEST(StartScriptTest, NewControlFirstLeavesTheUpgradeKeysUnwritten) {
    test::MemorySave save;
    {
        // The block destroys the first scene before MainMenu builds its own, while the save
        // outlives both and carries the keys across.
        BattleTestScene scene;
        scene.Add<NewControl>("NewControl");
        scene.engine.Frame(kFrame);
    }
    EXPECT_EQ(save.store.LoadInt("AtomBomb"), 1);
    for (const char* key : {"Gear", "Ads", "IceTower", "FireTower"}) EXPECT_EQ(save.store.LoadInt(key), 0) << key;
    const MainMenu menu;
    // The first group is skipped as it is for an older save, but the Tree group has a check of its
    // own and is still written.
    EXPECT_FALSE(save.store.HasKey("GoldMine"));
    EXPECT_FALSE(save.store.HasKey("Tutorial"));
    EXPECT_TRUE(save.store.HasKey("TreeRange"));
}

TEST(StartScriptTest, TheSavedSwitchesDecideLabelVolumeAndOffer) {
    struct Case {
        const char* what;
        int audio;
        int ads;
        const char* label;
        float volume;
        bool offer;
    };
    // The last row saves 2, which is neither on nor off: the label stays empty, the volumes read 1
    // and the 2 must still be in the store afterwards.
    const Case cases[] = {
        {"sound off", 0, 0, "Sound Off", 0.0f, true},
        {"ads removed", 1, 1, "Sound On", 1.0f, false},
        {"a foreign sound value is left alone", 2, 0, "", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemorySave save;
        // With Gear present the save counts as one that has run before, so the two switches saved
        // below are read and not replaced by first values.
        save.store.SaveInt(0, "Gear");
        save.store.SaveInt(c.audio, "Audio");
        save.store.SaveInt(c.ads, "Ads");
        const MainMenu menu;
        EXPECT_EQ(menu.Label(), c.label);
        EXPECT_EQ(menu.audio.GetSFXVolume(), c.volume);
        EXPECT_EQ(menu.audio.GetMusicVolume(), c.volume);
        EXPECT_EQ(menu.OfferShown(), c.offer);
        EXPECT_EQ(save.store.LoadInt("Audio"), c.audio);
    }
}

TEST(StartScriptTest, TheSoundButtonFlipsTheSwitchBothWays) {
    test::MemorySave save;
    MainMenu menu;
    // The first run left Audio at 1, so this call goes to 0 and the next back to 1. No frame runs
    // in between: label, volumes and save must all change within the call.
    menu.start->AudioControlFc();
    EXPECT_EQ(menu.Label(), "Sound Off");
    EXPECT_EQ(menu.audio.GetSFXVolume(), 0.0f);
    EXPECT_EQ(menu.audio.GetMusicVolume(), 0.0f);
    EXPECT_EQ(save.store.LoadInt("Audio"), 0);
    menu.start->AudioControlFc();
    EXPECT_EQ(menu.Label(), "Sound On");
    EXPECT_EQ(menu.audio.GetSFXVolume(), 1.0f);
    EXPECT_EQ(menu.audio.GetMusicVolume(), 1.0f);
    EXPECT_EQ(save.store.LoadInt("Audio"), 1);
}

}  // namespace
}  // namespace citadel
