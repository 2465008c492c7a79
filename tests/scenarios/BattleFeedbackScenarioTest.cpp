// What the shipped "Level 2" tells a player about its waves: the preview of each wave before it is called, against
// the wave as authored (on an endless level against the wave as generated), the announcements of the final wave and
// of a boss with their sounds, the flash of a lost life and the ticking countdown before a wave that starts by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/local/RecordingAudio.h"
#include "ui/battle/UIHUD.h"
#include "ui/battle/UIMessage.h"
#include "ui/battle/UIWavePreview.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BattleFeedbackScenarioTest : public ::testing::Test {
protected:
    void SetUp() override { Load("Level 2"); }
    // Kept apart from SetUp so that a derived fixture can load another scene. Audio and screen
    // size are set before loading, so the components find them from their first frame, and the
    // short run lets the interface start before its instances are checked. A failed ASSERT only
    // returns from here, but GoogleTest then skips the test body.
    void Load(const char* scene) {
        AudioController::SetCurrent(&audio);
        Screen::SetSize(1280, 720);
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow(scene), "");
        Run(0.2f);
        ASSERT_TRUE(SpawnManager::instance);
        ASSERT_TRUE(UIWavePreview::instance);
    }
    // Screen size and the current controller are global, so they are put back for the next test.
    // The engine member is destroyed only after this.
    void TearDown() override {
        Screen::Reset();
        AudioController::SetCurrent(nullptr);
    }
    // Steps whole frames until the time is reached, so 0.2 s takes about 12 frames.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }
    static bool MessageShows(const std::string& text) {
        // A hidden item does not count even if its label still holds the text, and the text must
        // match in full.
        for (const UIMsgItem& item : UIMessage::instance->msgList)
            if (item.rootObj->IsActiveSelf() && item.label->text == text) return true;
        return false;
    }
    // The shown items as "count mark" by icon, read off the interface.
    static std::map<std::string, std::string> Shown() {
        std::map<std::string, std::string> shown;
        const UIWavePreview& preview = *UIWavePreview::instance.Get();
        // A hidden panel gives an empty map, the same as a panel without visible items.
        if (!preview.GetGameObject().IsActive()) return shown;
        for (const UIObject& item : preview.itemList) {
            if (!item.rootObj->IsActive()) continue;
            const Text* mark = item.rootObj->GetTransform().Find("TextAlt")->GetGameObject().GetComponent<Text>();
            // Items are keyed by icon, so two items with the same icon would leave only the last
            // one here and fail against the summed count from Authored. An unmarked creep reads
            // "x5 ", with the trailing space that Authored also produces.
            shown[item.imgIcon->sprite] = item.label->text + " " + mark->text;
        }
        return shown;
    }
    // The same worked out from the authored wave, sub-wave by sub-wave.
    static std::map<std::string, std::string> Authored(const Wave& wave) {
        std::map<std::string, int> counts;
        std::map<std::string, std::string> marks;
        for (const SubWave& subWave : wave.subWaveList) {
            const UnitCreep& creep = *subWave.unit->GetComponent<UnitCreep>();
            const std::string icon = creep.iconSprite.empty() ? creep.unitName : creep.iconSprite;
            // Sub-waves of the same creep add up: 5 and then 3 give "x8 ". A creep without an icon
            // sprite goes by its unit name, and a boss that also flies is marked only as BOSS.
            counts[icon] += subWave.count;
            marks[icon] = creep.boss ? "BOSS" : creep.flying ? "AIR" : "";
        }
        std::map<std::string, std::string> expected;
        for (const auto& [icon, count] : counts) expected[icon] = "x" + std::to_string(count) + " " + marks[icon];
        return expected;
    }

    long PlayedCount(const std::string& clip) const {
        return std::count(audio.Played().begin(), audio.Played().end(), clip);
    }

    // Declared before the engine and so destroyed after it.
    RecordingAudio audio;
    Engine engine;
};

TEST_F(BattleFeedbackScenarioTest, ThePreviewShowsEachWaveAsAuthoredBeforeItIsCalled) {
    SpawnManager& spawner = *SpawnManager::instance.Get();
    const int waves = static_cast<int>(spawner.waveList.size());
    ASSERT_GE(waves, 2);
    bool sawBoss = false;
    bool sawMixed = false;
    for (int next = 0; next < waves; ++next) {
        SCOPED_TRACE(next);
        // The spawner's position is set by hand and the event raised directly, so no wave has to
        // be played out. Before the first wave the current ID is -1 and the event carries 0.
        spawner.currentWaveID = next - 1;
        Citadel::OnNewWave(next);
        const std::map<std::string, std::string> expected = Authored(spawner.waveList[static_cast<size_t>(next)]);
        EXPECT_EQ(Shown(), expected);
        // These two flags make sure the scene really holds a mixed wave and a boss; otherwise the
        // comparisons could pass without ever covering them.
        sawMixed = sawMixed || expected.size() > 1;
        for (const auto& [icon, text] : expected) sawBoss = sawBoss || text.ends_with("BOSS");
    }
    EXPECT_TRUE(sawMixed) << "a wave of two kinds shows two items";
    EXPECT_TRUE(sawBoss) << "the boss is marked";
    // With the last wave current there is no entry left in waveList to preview.
    spawner.currentWaveID = waves - 1;
    Citadel::OnNewWave(waves);
    EXPECT_FALSE(UIWavePreview::instance->GetGameObject().IsActiveSelf()) << "nothing follows the last wave";
}

TEST_F(BattleFeedbackScenarioTest, TheFinalWaveAndABossAreAnnouncedAsTheyStart) {
    SpawnManager& spawner = *SpawnManager::instance.Get();
    const int waves = static_cast<int>(spawner.waveList.size());
    // Finds the first wave with a boss in it. The check below rejects both -1, where no boss was
    // found, and a boss in the opening wave. The loop after it expects the boss in that one wave
    // alone.
    int bossWave = -1;
    for (int i = 0; i < waves && bossWave < 0; ++i)
        for (const SubWave& subWave : spawner.waveList[static_cast<size_t>(i)].subWaveList)
            if (subWave.unit->GetComponent<UnitCreep>()->boss) bossWave = i;
    ASSERT_GE(bossWave, 1);
    for (int started = 0; started < waves; ++started) {
        SCOPED_TRACE("wave " + std::to_string(started + 1));
        // Forgets the sounds of earlier waves, so the counts below belong to this wave only.
        audio.Clear();
        spawner.currentWaveID = started;
        // The event takes the number counted from one, so the wave at index 0 is raised as 1.
        Citadel::OnNewWave(started + 1);
        EXPECT_EQ(MessageShows(UIHUD::kBossText), started == bossWave);
        EXPECT_EQ(MessageShows(UIHUD::kFinalWaveText), started == waves - 1);
        EXPECT_EQ(PlayedCount("BossArrival"), started == bossWave ? 1 : 0);
        EXPECT_EQ(PlayedCount("LastWave"), started == waves - 1 ? 1 : 0);
        // Lets the messages run out; one still showing would be taken for an announcement of the
        // next wave.
        Run(3);
    }
}

TEST_F(BattleFeedbackScenarioTest, EachStepOfTheCountdownTicksOnce) {
    ASSERT_TRUE(SpawnManager::AutoStart());
    std::vector<std::string> steps;
    const Text& countdown = *UIHUD::instance->txtCountdown.Get();
    // The current wave ID stays below 0 until the first wave starts. The cap of 1200 frames is 20
    // s, after which the assertion below fails in place of an endless loop.
    for (int frame = 0; frame < 1200 && SpawnManager::GetCurrentWaveID() < 0; ++frame) {
        const long ticks = PlayedCount("CountdownTick");
        engine.Frame(kFrame);
        // The text is read in the same frame as its tick, so the list proves both that there are
        // three ticks and which digit each one goes with.
        if (PlayedCount("CountdownTick") > ticks) steps.push_back(countdown.text);
    }
    ASSERT_GE(SpawnManager::GetCurrentWaveID(), 0) << "the first wave starts by itself";
    EXPECT_EQ(steps, (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(BattleFeedbackScenarioTest, ALostLifeFlashesTheLifeCounterAndSoundsAndAClearedWaveIsAnnounced) {
    const Text& life = *UIHUD::instance->txtLife.Get();
    // A copy of the resting colour, while life is a reference that shows the live label. The flash
    // must differ from the copy one frame after the loss and match it exactly a second later.
    const glm::vec4 color = life.color;
    Citadel::OnLife(-1);
    engine.Frame(kFrame);
    EXPECT_EQ(PlayedCount("LostLife"), 1);
    EXPECT_NE(life.color, color);
    EXPECT_GT(life.GetTransform().GetLocalScale().x, 1.1f);
    Run(1);
    EXPECT_EQ(life.color, color);
    EXPECT_EQ(life.GetTransform().GetLocalScale().x, 1.0f);

    // The event carries the index from zero and the message counts from one, so 0 is announced as
    // wave 1.
    Citadel::OnWaveCleared(0);
    EXPECT_TRUE(MessageShows("Wave 1 cleared!"));
    EXPECT_EQ(PlayedCount("WaveCleared"), 1);
}

// Reuses the helpers and the teardown and changes only the scene.
class EndlessFeedbackScenarioTest : public BattleFeedbackScenarioTest {
protected:
    void SetUp() override { Load("Level 05 EndLess"); }
};

// Endless waves are generated as the battle goes, each ahead of its start, so the preview shows it as it will come.
TEST_F(EndlessFeedbackScenarioTest, ThePreviewShowsEachGeneratedWaveBeforeItStarts) {
    SpawnManager& spawner = *SpawnManager::instance.Get();
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE(wave);
        // Read before the wave is started, because the preview may move on to the following wave
        // once it is.
        const std::map<std::string, std::string> shown = Shown();
        EXPECT_FALSE(shown.empty()) << "the wave to come shows before it starts";
        spawner.SpawnWaveFinite();
        ASSERT_EQ(spawner.currentWaveID, wave);
        EXPECT_EQ(Authored(spawner.waveList.back()), shown);
        // Waits until the whole wave is out before the next one is started, for at most 3600
        // frames or 60 s; the assertion after it reports a wave that never finishes.
        for (int frame = 0; frame < 3600 && spawner.spawning; ++frame) engine.Frame(kFrame);
        ASSERT_FALSE(spawner.spawning);
    }
}

// Seconds are rounded up, so 2.01 still shows 3 while exactly 2 shows 2, and 0.4 shows 1. Above 3
// the text is empty, as it is at zero and below.
TEST(UIHUDCountdownTest, TheLastThreeSecondsAreCountedDown) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{5, ""}, {3.2f, ""}, {3, "3"}, {2.01f, "3"}, {2, "2"}, {0.4f, "1"}, {0, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(UIHUD::CountdownText(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace citadel
