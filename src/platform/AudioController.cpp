/*
 * Keeps the process-wide pointer to the controller in use and the two volumes, and leaves the
 * playing itself to the derived class. Setters and the saved switch both go through Store, which
 * filters the value. The static play calls look up the current controller first and report whether
 * there was one.
 */
#include "platform/AudioController.h"

#include <algorithm>
#include <cmath>

#include "platform/SaveStore.h"

namespace citadel {

namespace {

// Returns the pointer by reference, so getter, setter and destructor work on one slot.
AudioController*& CurrentController() {
    static AudioController* current = nullptr;
    return current;
}

}  // namespace

AudioController::~AudioController() {
    if (CurrentController() == this) CurrentController() = nullptr;
}

void AudioController::SetSFXVolume(float value) { Store(sfxVolume, value); }

void AudioController::SetMusicVolume(float value) { Store(musicVolume, value); }

void AudioController::Store(std::atomic<float>& volume, float value) {
    // std::clamp would pass NaN through, as comparisons with it are false.
    if (std::isnan(value)) return;
    volume.store(std::clamp(value, 0.0f, 1.0f));
}

void AudioController::FollowAudioSetting(const SaveStore& save) {
    const char* key = "Audio";
    const int setting = save.HasKey(key) ? save.LoadInt(key) : 1;
    if (setting != 1 && setting != 0) return;
    SetSFXVolume(static_cast<float>(setting));
    SetMusicVolume(static_cast<float>(setting));
}

AudioController* AudioController::Current() { return CurrentController(); }

void AudioController::SetCurrent(AudioController* controller) { CurrentController() = controller; }

bool AudioController::PlayCurrent(const std::string& name) {
    AudioController* audio = Current();
    // An empty name still returns true: the result tells of the controller, not of a sound.
    if (audio != nullptr && !name.empty()) audio->Play(name);
    return audio != nullptr;
}

bool AudioController::PlayCurrentMusic(const std::string& name) {
    AudioController* audio = Current();
    if (audio != nullptr) audio->PlayMusic(name);
    return audio != nullptr;
}

}  // namespace citadel
