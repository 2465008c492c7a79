/*
 * Hands the track's name to the audio controller on each enable and keeps no playback state of its
 * own.
 */
#include "effects/SceneMusic.h"

#include "platform/AudioController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SceneMusic);

void SceneMusic::Fields(FieldVisitor& visitor) { visitor.Field("music", music); }

void SceneMusic::OnEnable() { AudioController::PlayCurrentMusic(music); }

}  // namespace citadel
