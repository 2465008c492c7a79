/*
 * Raises battle events and checks which clip the sound listener asks the audio controller to play.
 * A recording controller is installed as the current one for the life of the fixture, so a raised
 * event passes through the listener and ends up in a list of clip names. One table pairs events
 * with the listener's clip fields and serves both the test with clips set and the one with clips
 * emptied. The remaining cases cover life changes, music, disabled listeners and a missing
 * controller.
 */
#include "battle/core/SoundListener.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/local/RecordingAudio.h"

namespace citadel {
namespace {

// Abilities and perks are only named by the events; the listener never looks inside the payload, so any
// suitably aligned storage stands in for them.
alignas(std::max_align_t) unsigned char payloadStorage[256];
Ability& AnyAbility() { return *reinterpret_cast<Ability*>(payloadStorage); }
Perk& AnyPerk() { return *reinterpret_cast<Perk*>(payloadStorage); }

// The clip is a pointer to a member, so one table row lets a test both write the field on a live
// listener and read it back.
struct EventCase {
    const char* event;
    std::function<void()> raise;
    std::string SoundListener::*clip;
};

class SoundListenerTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, and the destructor's body runs before
    // they go, so the current controller never points at a dead recorder.
    SoundListenerTest() { AudioController::SetCurrent(&audio); }
    ~SoundListenerTest() override { AudioController::SetCurrent(nullptr); }

    // Some of the callbacks capture this to reach the tower and the creep, so the list must not
    // outlive the fixture.
    std::vector<EventCase> Cases() {
        return {
            {"game won", [] { Citadel::OnGameOver(true); }, &SoundListener::gameWonSound},
            {"game lost", [] { Citadel::OnGameOver(false); }, &SoundListener::gameLostSound},
            {"life lost", [] { Citadel::OnLife(-2); }, &SoundListener::lostLifeSound},
            {"new wave", [] { Citadel::OnNewWave(1); }, &SoundListener::newWaveSound},
            {"wave cleared", [] { Citadel::OnWaveCleared(0); }, &SoundListener::waveClearedSound},
            {"creep at destination", [this] { Citadel::OnCreepDestination(creep); },
             &SoundListener::creepReachDestinationSound},
            {"tower destroyed", [this] { Citadel::OnUnitTowerDestroyed(tower); }, &SoundListener::towerDestroyedSound},
            {"tower constructing", [this] { Citadel::OnTowerConstructing(tower); },
             &SoundListener::towerConstructingSound},
            {"tower constructed", [this] { Citadel::OnTowerConstructed(tower); },
             &SoundListener::towerConstructedSound},
            {"tower upgraded", [this] { Citadel::OnTowerUpgraded(tower); }, &SoundListener::towerUpgradedSound},
            {"tower sold", [this] { Citadel::OnTowerSold(tower); }, &SoundListener::towerSoldSound},
            {"ability activated", [] { Citadel::OnAbilityActivated(AnyAbility()); },
             &SoundListener::abilityActivatedSound},
            {"energy full", [] { Citadel::OnEnergyFull(); }, &SoundListener::energyFullSound},
            {"first-person mode", [] { Citadel::OnFPSMode(true); }, &SoundListener::fpsModeSound},
            {"first-person reload", [] { Citadel::OnFPSReload(false); }, &SoundListener::fpsReloadSound},
            {"weapon switched", [] { Citadel::OnFPSSwitchWeapon(); }, &SoundListener::fpsSwitchWeaponSound},
            {"first-person shot", [] { Citadel::OnFPSShoot(); }, &SoundListener::fpsShootSound},
            {"perk purchased", [] { Citadel::OnPerkPurchased(AnyPerk()); }, &SoundListener::perkPurchasedSound},
        };
    }

    SoundListener& AddListener() { return scene.Add<SoundListener>("Sound"); }

    test::BattleTestScene scene;
    RecordingAudio audio;
    UnitTower tower;
    UnitCreep creep;
};

TEST_F(SoundListenerTest, EachEventPlaysItsOwnClip) {
    SoundListener& listener = AddListener();
    for (const EventCase& c : Cases()) {
        // Without clearing, clips from earlier rows would still be in the record and the
        // comparison with a single name would fail.
        audio.Clear();
        // A name unique to the event exposes two swapped fields. It is set after the listener was
        // added, so the field must be read when the event arrives.
        listener.*c.clip = std::string("clip for ") + c.event;
        c.raise();
        EXPECT_EQ(audio.Played(), std::vector<std::string>{listener.*c.clip}) << c.event;
    }
}

TEST_F(SoundListenerTest, EmptyClipsStaySilent) {
    SoundListener& listener = AddListener();
    for (const EventCase& c : Cases()) {
        listener.*c.clip = "";
        c.raise();
        // The record is not cleared between rows, so a sound from an earlier row would fail here
        // too.
        EXPECT_TRUE(audio.Played().empty()) << c.event;
    }
}

TEST_F(SoundListenerTest, OnlyLosingLifeIsHeard) {
    AddListener();
    // The argument is the change in lives: 0 and +3 stay silent, -1 plays the clip.
    Citadel::OnLife(0);
    Citadel::OnLife(3);
    EXPECT_TRUE(audio.Played().empty());
    Citadel::OnLife(-1);
    EXPECT_EQ(audio.Played(), std::vector<std::string>{"LostLife"});
}

TEST_F(SoundListenerTest, TheMusicLetsGoWhenTheBattleEnds) {
    AddListener();
    audio.PlayMusic("BattleMusic");
    Citadel::OnNewWave(1);
    // A new wave plays over the music; the end of the battle is what stops it.
    EXPECT_EQ(audio.Music(), "BattleMusic");
    Citadel::OnGameOver(true);
    EXPECT_EQ(audio.Music(), "");
    EXPECT_EQ(audio.Played(), (std::vector<std::string>{"NewWave", "GameWon"}));
}

TEST_F(SoundListenerTest, DisabledListenerHearsNothingAndHearsAgainOnceEnabled) {
    SoundListener& listener = AddListener();
    listener.GetGameObject().SetActive(false);
    Citadel::OnNewWave(2);
    EXPECT_TRUE(audio.Played().empty());
    // Nothing from the silent period is made up for: wave 2 stays unheard and just wave 3 is
    // recorded.
    listener.GetGameObject().SetActive(true);
    Citadel::OnNewWave(3);
    EXPECT_EQ(audio.Played(), std::vector<std::string>{"NewWave"});
}

TEST_F(SoundListenerTest, NoControllerMeansNoSound) {
    AddListener();
    // The listener is still active here, so the event reaches it and has to cope with there being
    // no current controller.
    AudioController::SetCurrent(nullptr);
    Citadel::OnEnergyFull();
    EXPECT_TRUE(audio.Played().empty());
}

}  // namespace
}  // namespace citadel
