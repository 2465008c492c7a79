#pragma once

#include <string>
#include <vector>

#include "platform/AudioController.h"

namespace citadel {

// A controller without a device that remembers what was asked of it, for tests and headless runs.
class RecordingAudio : public AudioController {
public:
    void Play(const std::string& name) override;
    void PlayMusic(const std::string& name) override;

    // Every effect name played, oldest first.
    const std::vector<std::string>& Played() const { return played; }
    void Clear() { played.clear(); }
    // The music asked for last; empty before any and after the music was let end.
    const std::string& Music() const { return music; }

private:
    std::vector<std::string> played;
    std::string music;
};

}  // namespace citadel
