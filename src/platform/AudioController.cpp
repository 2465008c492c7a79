#include "platform/AudioController.h"

#include <algorithm>
#include <cmath>

#include "platform/SaveStore.h"

namespace citadel {

namespace {

AudioController*& CurrentController() {
    static AudioController* current = nullptr;
    return current;
}

}  // namespace

AudioController::~AudioController() {
    if (CurrentController() == this) CurrentController() = nullptr;
}

void AudioController::SetVolume(float value) {
    if (std::isnan(value)) return;
    volume.store(std::clamp(value, 0.0f, 1.0f));
}

void AudioController::FollowAudioSetting(const SaveStore& save) {
    const char* key = "Audio";
    if (!save.HasKey(key)) {
        SetVolume(1);
        return;
    }
    const int setting = save.LoadInt(key);
    if (setting == 1 || setting == 0) SetVolume(static_cast<float>(setting));
}

AudioController* AudioController::Current() { return CurrentController(); }

void AudioController::SetCurrent(AudioController* controller) { CurrentController() = controller; }

}  // namespace citadel
