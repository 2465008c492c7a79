#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/SynthesizedSounds.h"
#include "platform/AudioController.h"

namespace citadel {

class SaveStore;

// Plays the synthesized effects and music through the default audio device, mixing overlapping sounds in the
// device's callback. Without a device (a server, a CI runner) it logs once and stays silent: sounds asked for are
// only mixed when `Mix` is called, which nothing does then. The game runs on either way.
class SdlAudio : public AudioController {
public:
    // Effects playing at once; a new one past this replaces the one that has played longest.
    static constexpr size_t kMaxVoices = 24;
    // The same effect at most this many times at once, and never restarted within `kRetriggerSeconds`: a volley
    // of twenty shots is heard as a volley, not as twenty copies summed into a roar.
    static constexpr size_t kMaxSameClip = 3;
    static constexpr float kRetriggerSeconds = 0.03f;
    // Seconds over which one music track hands over to the next.
    static constexpr float kMusicFadeSeconds = 0.8f;

    SdlAudio();
    ~SdlAudio() override;

    // Synthesizes the sounds, opens the device, follows the saved "Audio" switch and becomes the current
    // controller. The front end keeps the result alive for as long as the game may play sounds.
    static std::unique_ptr<SdlAudio> Start(const SaveStore& save);

    bool HasDevice() const { return device != 0; }
    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;

    // Fills `out` with the next `frames` samples of everything playing, as the device's callback does.
    void Mix(float* out, size_t frames);

private:
    struct Voice {
        const std::vector<float>* clip;
        size_t position;
    };
    // A music loop and how loud it is; `gain` moves towards `target` at the fade's pace.
    struct Track {
        const std::vector<float>* loop = nullptr;
        size_t position = 0;
        float gain = 0;
        float target = 0;
    };

    static void Callback(void* self, uint8_t* stream, int bytes);
    void AddVoice(const std::vector<float>& clip);
    void MixEffects(float* out, size_t frames);
    static void MixTrack(Track& track, float* out, size_t frames, float volume);
    // Loud peaks are rounded off rather than cut, so that many sounds at once still do not crackle.
    static float Limit(float sample);
    void Lock() const;
    void Unlock() const;

    const SynthesizedSounds& sounds = SynthesizedSounds::Shared();
    // Shared with the callback: touched only under the device lock.
    std::vector<Voice> voices;
    Track music;
    Track fading;
    uint32_t device = 0;
};

}  // namespace citadel
