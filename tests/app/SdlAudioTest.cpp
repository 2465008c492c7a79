/*
 * Tests sound playback without a real audio device, by choosing SDL's driver through an
 * environment variable. With a driver that does not exist SdlAudio has no device, so the tests
 * call its mixer themselves and compare the samples with the synthesized clips. With SDL's dummy
 * driver a device does open, and the test only shows that the calls go through. In each case the
 * driver has to be chosen before the SdlAudio is constructed.
 */
#include "app/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Synth.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

// Chooses the audio driver SDL opens for as long as it lives, so the tests never reach a real device.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // The old value is copied into a string because the pointer from getenv may no longer hold
        // after setenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }

private:
    std::string previous;
};

TEST(SdlAudioTest, WithoutADeviceItSaysSoAndStaysSilent) {
    AudioDriver driver("no-such-driver");
    // Stands before the audio object so that it catches the warning given during construction.
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_NE(log.Text().find("warning: No audio"), std::string::npos) << log.Text();
    audio.Play("GameWon");
    audio.Play("no such clip");
}

// Without a device nothing calls the mixer, so a test may call it and hear exactly what a device would get.
class SdlAudioMixTest : public ::testing::Test {
protected:
    std::vector<float> Mix(size_t frames) {
        // Filled with 1 rather than 0, so the silence checks pass only if Mix overwrites the
        // buffer.
        std::vector<float> out(frames, 1.0f);
        audio.Mix(out.data(), out.size());
        return out;
    }
    // Loudest sample in the range from `from` up to but not including `to`.
    static float Peak(const std::vector<float>& samples, size_t from, size_t to) {
        float peak = 0;
        for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }

    // Members are built in the order of declaration, so the driver must stay above audio.
    AudioDriver driver{"no-such-driver"};
    SdlAudio audio;
    const SynthesizedSounds& sounds = SynthesizedSounds::Shared();
};

TEST_F(SdlAudioMixTest, AnEffectPlaysOnceAtTheEffectVolumeHoweverOftenItIsAskedForAtOnce) {
    const std::vector<float>& clip = *sounds.Find("ShotGun");
    audio.SetSFXVolume(0.5f);
    for (int i = 0; i < 5; ++i) audio.Play("ShotGun");
    // Five voices at half volume would add up to 2.5 times the clip, so a match with 0.5 times
    // shows that one plays. The 100 extra samples show the silence after it.
    const std::vector<float> out = Mix(clip.size() + 100);
    for (size_t i = 0; i < clip.size(); i += 97) ASSERT_NEAR(out[i], 0.5f * clip[i], 1e-6f) << i;
    EXPECT_EQ(Peak(out, clip.size(), out.size()), 0.0f) << "over once the clip is";
}

TEST_F(SdlAudioMixTest, MusicFadesInLoopsAndGoesOnWhenAskedForAgain) {
    const std::vector<float>& loop = *sounds.FindMusic("MenuMusic");
    audio.PlayMusic("MenuMusic");
    // The fade's length in samples. Mixing twice that gives a first half that rises and a second
    // at full volume.
    const auto fade = static_cast<size_t>(SdlAudio::kMusicFadeSeconds * Synth::kSampleRate);
    const std::vector<float> first = Mix(fade * 2);
    EXPECT_LT(Peak(first, 0, 200), 0.01f) << "the music comes in softly";
    EXPECT_GT(Peak(first, fade, 2 * fade), 0.1f);
    audio.PlayMusic("MenuMusic");
    EXPECT_GT(Peak(Mix(2000), 0, 2000), 0.0f) << "asking again neither restarts nor fades";
    Mix(loop.size());
    EXPECT_GT(Peak(Mix(fade), 0, fade), 0.1f) << "still playing after a whole loop";
    audio.SetMusicVolume(0);
    EXPECT_EQ(Peak(Mix(1000), 0, 1000), 0.0f) << "music volume 0 silences it";
    // Raises the volume again, so that the silence below shows the music has ended and is not
    // merely turned down.
    audio.SetMusicVolume(1);
    audio.PlayMusic("");
    // Plays out the fade and a few samples more before listening.
    Mix(fade + 10);
    EXPECT_EQ(Peak(Mix(1000), 0, 1000), 0.0f) << "an empty name lets the music end";
}

TEST_F(SdlAudioMixTest, ManyLoudSoundsAtOnceAreRoundedOffNotCut) {
    for (const auto& [name, clip] : sounds.Effects()) audio.Play(name);
    audio.PlayMusic("BattleMusic");
    // One second of all effects and music added together.
    const std::vector<float> out = Mix(Synth::kSampleRate);
    EXPECT_LE(Peak(out, 0, out.size()), 1.0f);
}

TEST(SdlAudioTest, PlaysOnADeviceWithoutSpeakers) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    // Asks for more sounds than there are voices.
    for (size_t i = 0; i < SdlAudio::kMaxVoices + 3; ++i) audio.Play("TowerSold");
    audio.Play("no such clip");
    audio.PlayMusic("BattleMusic");
    audio.PlayMusic("no such track");
}

}  // namespace
}  // namespace citadel
