/*
 * Enabling only raises a flag, which the next Update lowers before it plays the sound; disabling
 * ahead of that Update lowers it in silence.
 */
#include "effects/EffectSound.h"

#include "platform/AudioController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(EffectSound);

void EffectSound::Fields(FieldVisitor& visitor) { visitor.Field("sound", sound); }

void EffectSound::OnEnable() { pending = true; }

void EffectSound::OnDisable() { pending = false; }

void EffectSound::Update() {
    if (!pending) return;
    pending = false;
    AudioController::PlayCurrent(sound);
}

}  // namespace citadel
