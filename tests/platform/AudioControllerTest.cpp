/*
 * Checks the shared behaviour of audio controllers through a recorder that keeps names instead of
 * making sound. Volumes are limited and can follow a saved switch, for which a small in-memory
 * save stands in. The static calls go through one global current controller, so tests that install
 * one clear it again or let its destruction do so. A leftover pointer would break the test that
 * starts with no controller.
 */
#include "platform/AudioController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/SaveStore.h"
#include "platform/local/RecordingAudio.h"

namespace citadel {
namespace {

// Holds at most the "Audio" key.
class AudioSave : public SaveStore {
public:
    explicit AudioSave(std::optional<int> audio) : audio(audio) {}
    bool HasKey(const std::string& key) const override { return key == "Audio" && audio.has_value(); }
    // A missing key reads as 0, the same as a saved "off". Only HasKey tells the two apart, and
    // the never set case below depends on that difference.
    int LoadInt(const std::string& key) const override { return HasKey(key) ? *audio : 0; }
    bool LoadBool(const std::string& key) const override { return LoadInt(key) != 0; }
    void SaveInt(int value, const std::string& key) override {
        if (key == "Audio") audio = value;
    }
    void SaveBool(bool value, const std::string& key) override { SaveInt(value ? 1 : 0, key); }

private:
    std::optional<int> audio;
};

TEST(AudioControllerTest, VolumeStaysWithinSilenceAndFull) {
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1},
                          {-0.5f, 0},   {3, 1}, {std::numeric_limits<float>::infinity(), 1}};
    RecordingAudio audio;
    for (const Case& c : cases) {
        audio.SetSFXVolume(c.set);
        // The music gets the mirrored value, so a setter that wrote to the wrong volume would be
        // noticed. With 3, effects are cut to 1 while music is set to -2 and cut to 0.
        audio.SetMusicVolume(1 - c.set);
        EXPECT_FLOAT_EQ(audio.GetSFXVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(audio.GetMusicVolume(), std::clamp(1 - c.set, 0.0f, 1.0f)) << "music apart from " << c.set;
    }
    // Both volumes start at 1, so a NaN that was stored or turned into 0 would show.
    audio.SetSFXVolume(1);
    audio.SetMusicVolume(1);
    audio.SetSFXVolume(std::nanf(""));
    audio.SetMusicVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio.GetSFXVolume(), 1) << "not a number keeps the last volume";
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 1) << "not a number keeps the last volume";
}

TEST(AudioControllerTest, VolumeFollowsTheSavedSwitch) {
    struct Case {
        const char* what;
        std::optional<int> saved;
        float before;
        float expected;
    };
    // The starting volume shows whether the call changed anything. Never set starts at 0 and must
    // rise to 1, while 2 and -1 are neither on nor off and must leave 0.3 and 0 as they were.
    const Case cases[] = {
        {"on", 1, 0.3f, 1},
        {"off", 0, 0.3f, 0},
        {"never set", std::nullopt, 0, 1},
        {"unknown value", 2, 0.3f, 0.3f},
        {"negative value", -1, 0, 0},
    };
    for (const Case& c : cases) {
        RecordingAudio audio;
        audio.SetSFXVolume(c.before);
        audio.SetMusicVolume(c.before);
        audio.FollowAudioSetting(AudioSave(c.saved));
        EXPECT_FLOAT_EQ(audio.GetSFXVolume(), c.expected) << c.what;
        EXPECT_FLOAT_EQ(audio.GetMusicVolume(), c.expected) << c.what;
    }
}

// Destroying the current controller must clear the global pointer, which would otherwise dangle
// for the next caller.
TEST(AudioControllerTest, CurrentControllerDetachesWhenDestroyed) {
    auto audio = std::make_unique<RecordingAudio>();
    AudioController::SetCurrent(audio.get());
    EXPECT_EQ(AudioController::Current(), audio.get());
    audio.reset();
    EXPECT_EQ(AudioController::Current(), nullptr);
}

// The counterpart: a controller may clear the pointer on destruction only if the pointer is its
// own.
TEST(AudioControllerTest, DestroyingAnotherControllerKeepsTheCurrentOne) {
    RecordingAudio current;
    AudioController::SetCurrent(&current);
    { RecordingAudio other; }
    EXPECT_EQ(AudioController::Current(), &current);
    AudioController::SetCurrent(nullptr);
}

// The result tells whether a controller is installed, not whether something was played: an empty
// name still answers true. For an effect such a name is skipped, for music it replaces the current
// track.
TEST(AudioControllerTest, PlayingThroughTheCurrentControllerSkipsEmptyNamesAndAnswersWhetherOneListens) {
    EXPECT_FALSE(AudioController::PlayCurrent("Click")) << "no controller";
    EXPECT_FALSE(AudioController::PlayCurrentMusic("Menu")) << "no controller";
    RecordingAudio audio;
    AudioController::SetCurrent(&audio);
    EXPECT_TRUE(AudioController::PlayCurrent("Click"));
    EXPECT_TRUE(AudioController::PlayCurrent(""));
    EXPECT_TRUE(AudioController::PlayCurrentMusic("Menu"));
    EXPECT_EQ(audio.Played(), (std::vector<std::string>{"Click"})) << "an empty name plays nothing";
    EXPECT_EQ(audio.Music(), "Menu");
    EXPECT_TRUE(AudioController::PlayCurrentMusic(""));
    EXPECT_EQ(audio.Music(), "") << "an empty name lets the music end";
    AudioController::SetCurrent(nullptr);
}

TEST(AudioControllerTest, RecorderKeepsNamesInOrder) {
    RecordingAudio audio;
    audio.Play("a");
    audio.Play("b");
    audio.Play("a");
    EXPECT_EQ(audio.Played(), (std::vector<std::string>{"a", "b", "a"}));
    audio.Clear();
    EXPECT_TRUE(audio.Played().empty());
    audio.PlayMusic("menu");
    audio.PlayMusic("battle");
    EXPECT_EQ(audio.Music(), "battle");
    // Clear emptied the list before the two tracks were started, so music recorded as an effect
    // would appear here.
    EXPECT_TRUE(audio.Played().empty()) << "music is no effect";
}

}  // namespace
}  // namespace citadel
