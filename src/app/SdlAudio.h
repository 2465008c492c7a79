#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/SynthesizedSounds.h"
#include "platform/AudioController.h"

namespace citadel {

class SaveStore;

// Plays the synthesized clips through the default audio device, mixing overlapping sounds in the device's
// callback. Without a device (a server, a CI runner) it logs once and stays silent; the game runs on either way.
class SdlAudio : public AudioController {
public:
    // Sounds playing at once; a new sound past this replaces the one that has played longest.
    static constexpr size_t kMaxVoices = 16;

    SdlAudio();
    ~SdlAudio() override;

    // Synthesizes the clips, opens the device, follows the saved "Audio" switch and becomes the current
    // controller. The front end keeps the result alive for as long as the game may play sounds.
    static std::unique_ptr<SdlAudio> Start(const SaveStore& save);

    bool HasDevice() const { return device != 0; }
    void Play(const std::string& name) override;

private:
    struct Voice {
        const std::vector<float>* clip;
        size_t position;
    };

    static void Callback(void* self, uint8_t* stream, int bytes);
    void Mix(float* out, size_t frames);

    SynthesizedSounds sounds;
    std::vector<Voice> voices;  // shared with the callback: touched only under the device lock
    uint32_t device = 0;
};

}  // namespace citadel
