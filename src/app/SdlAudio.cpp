#include "app/SdlAudio.h"

#include <algorithm>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace citadel {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("No audio: {}", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SynthesizedSounds::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        spdlog::warn("No audio device: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    voices.reserve(kMaxVoices);
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
    if (device == 0) return;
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
    if (device == 0 || clip == nullptr || clip->empty()) return;
    SDL_LockAudioDevice(device);
    if (voices.size() == kMaxVoices) voices.erase(voices.begin());
    voices.push_back({clip, 0});
    SDL_UnlockAudioDevice(device);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void SdlAudio::Mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    const float gain = GetVolume();
    for (Voice& voice : voices) {
        const size_t count = std::min(frames, voice.clip->size() - voice.position);
        for (size_t i = 0; i < count; ++i) out[i] += gain * (*voice.clip)[voice.position + i];
        voice.position += count;
    }
    std::erase_if(voices, [](const Voice& voice) { return voice.position >= voice.clip->size(); });
    for (size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace citadel
