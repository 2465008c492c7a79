#include "platform/local/RecordingAudio.h"

namespace citadel {

void RecordingAudio::Play(const std::string& name) { played.push_back(name); }

}  // namespace citadel
