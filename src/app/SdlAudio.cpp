/*
 * Mixes effects and music into mono float samples on the audio device's callback. The game side
 * only adds voices or swaps tracks under the device lock; the callback advances their positions,
 * drops what has finished and limits the sum. Voices and tracks point at clips held by the shared
 * sounds and copy no samples. Without a device the lock calls do nothing and positions move only
 * when Mix is called directly.
 */
#include "app/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "app/Synth.h"

namespace citadel {
namespace {

// The music's share of the mix at full music volume: under the effects, so that shots and calls stay clear.
constexpr float kMusicLevel = 0.45f;
constexpr float kLimitKnee = 0.8f;
constexpr auto kRetriggerSamples = static_cast<size_t>(SdlAudio::kRetriggerSeconds * Synth::kSampleRate);
// The largest gain change per sample, so a fade between 0 and 1 takes kMusicFadeSeconds whatever
// the buffer size.
constexpr float kFadeStep = 1.0f / (SdlAudio::kMusicFadeSeconds * Synth::kSampleRate);

}  // namespace

SdlAudio::SdlAudio() {
    voices.reserve(kMaxVoices);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("No audio: {}", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Synth::kSampleRate;
    // One float per frame lets the callback hand the stream straight to Mix. No changes to this
    // format are allowed when opening, so SDL converts if the hardware differs.
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        spdlog::warn("No audio device: {}", SDL_GetError());
        // The destructor returns early while device is 0, so the subsystem started above has to be
        // released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
    if (device == 0) return;
    // Closing the device ends the callbacks before the voices and tracks they use are destroyed.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudio> SdlAudio::Start(const SaveStore& save) {
    auto audio = std::make_unique<SdlAudio>();
    audio->FollowAudioSetting(save);
    AudioController::SetCurrent(audio.get());
    return audio;
}

void SdlAudio::Play(const std::string& name) {
    const std::vector<float>* clip = sounds.Find(name);
    if (clip == nullptr || clip->empty()) return;
    Lock();
    AddVoice(*clip);
    Unlock();
}

void SdlAudio::AddVoice(const std::vector<float>& clip) {
    std::vector<Voice*> same;
    for (Voice& voice : voices)
        if (voice.clip == &clip) same.push_back(&voice);
    // Age is counted in samples already mixed, so two requests for one clip between two callbacks
    // give a single voice: the first still stands at position 0.
    if (std::any_of(same.begin(), same.end(), [](const Voice* voice) { return voice->position < kRetriggerSamples; }))
        return;
    // At the limit the copy furthest along starts over, so the new sound is heard without a
    // further voice.
    if (same.size() >= kMaxSameClip) {
        (*std::max_element(same.begin(), same.end(), [](const Voice* a, const Voice* b) {
            return a->position < b->position;
        }))->position = 0;
        return;
    }
    // Making room before adding keeps the list within the capacity reserved in the constructor, so
    // adding never reallocates under the lock.
    if (voices.size() == kMaxVoices) voices.erase(voices.begin());
    voices.push_back({&clip, 0});
}

void SdlAudio::PlayMusic(const std::string& name) {
    const std::vector<float>* loop = sounds.FindMusic(name);
    Lock();
    // Asking for the loop already playing changes nothing, so it does not restart. Otherwise the
    // old track keeps its position and gain while it fades out, and the new one rises from
    // silence.
    if (loop != music.loop) {
        fading = music;
        fading.target = 0;
        music = {loop, 0, 0, 1};
    }
    Unlock();
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void SdlAudio::Mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    MixEffects(out, frames);
    const float musicVolume = GetMusicVolume() * kMusicLevel;
    MixTrack(music, out, frames, musicVolume);
    MixTrack(fading, out, frames, musicVolume);
    for (size_t i = 0; i < frames; ++i) out[i] = Limit(out[i]);
}

void SdlAudio::MixEffects(float* out, size_t frames) {
    const float gain = GetSFXVolume();
    for (Voice& voice : voices) {
        // The subtraction cannot wrap below zero, because voices that reach their clip's end are
        // erased after each mix.
        const size_t count = std::min(frames, voice.clip->size() - voice.position);
        for (size_t i = 0; i < count; ++i) out[i] += gain * (*voice.clip)[voice.position + i];
        voice.position += count;
    }
    std::erase_if(voices, [](const Voice& voice) { return voice.position >= voice.clip->size(); });
}

void SdlAudio::MixTrack(Track& track, float* out, size_t frames, float volume) {
    if (track.loop == nullptr || track.loop->empty()) return;
    const std::vector<float>& loop = *track.loop;
    for (size_t i = 0; i < frames; ++i) {
        // The clamp makes the last step land exactly on the target, so the test for a silent track
        // below is reliable.
        track.gain += std::clamp(track.target - track.gain, -kFadeStep, kFadeStep);
        out[i] += volume * track.gain * loop[track.position];
        track.position = (track.position + 1) % loop.size();
    }
    if (track.target <= 0 && track.gain <= 0) track.loop = nullptr;
}

float SdlAudio::Limit(float sample) {
    const float size = std::abs(sample);
    if (size <= kLimitKnee) return sample;
    // The curve meets the straight part at the knee with the same slope and stays within 1: a sum
    // of 1.0 becomes about 0.95, and 1.2 about 0.99.
    const float rounded = kLimitKnee + (1.0f - kLimitKnee) * std::tanh((size - kLimitKnee) / (1.0f - kLimitKnee));
    return std::copysign(rounded, sample);
}

// Without a device there is no callback to keep out, and nothing to lock.
void SdlAudio::Lock() const {
    if (device != 0) SDL_LockAudioDevice(device);
}

void SdlAudio::Unlock() const {
    if (device != 0) SDL_UnlockAudioDevice(device);
}

}  // namespace citadel
