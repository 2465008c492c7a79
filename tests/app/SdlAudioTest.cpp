#include "app/SdlAudio.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

// Chooses the audio driver SDL opens for as long as it lives, so the tests never reach a real device.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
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
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_NE(log.Text().find("warning: No audio"), std::string::npos) << log.Text();
    audio.Play("GameWon");
    audio.Play("no such clip");
}

TEST(SdlAudioTest, PlaysOnADeviceWithoutSpeakers) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    for (size_t i = 0; i < SdlAudio::kMaxVoices + 3; ++i) audio.Play("TowerSold");
    audio.Play("no such clip");
}

}  // namespace
}  // namespace citadel
