/*
 * Appends each effect name in order, while a music name replaces the last.
 */
#include "platform/local/RecordingAudio.h"

namespace citadel {

void RecordingAudio::Play(const std::string& name) { played.push_back(name); }

void RecordingAudio::PlayMusic(const std::string& name) { music = name; }

}  // namespace citadel
