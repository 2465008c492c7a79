#pragma once

#include <string>
#include <vector>

#include "platform/AudioController.h"

namespace citadel {

// A controller without a device that remembers what was asked of it, for tests and headless runs.
class RecordingAudio : public AudioController {
public:
    void Play(const std::string& name) override;

    // Every name played, oldest first.
    const std::vector<std::string>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<std::string> played;
};

}  // namespace citadel
