/*
 * Restarts a list of particle systems one frame after each enable, at a size taken from the
 * object's scale, and stops them on disable.
 */
#include "effects/AbilityIndicator.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(AbilityIndicator);

void AbilityIndicator::Fields(FieldVisitor& visitor) { visitor.Field("particleList", particleList); }

void AbilityIndicator::OnEnable() { StartRoutine(Show()); }

void AbilityIndicator::OnDisable() {
    for (const Ref<ParticleSystem>& particles : particleList)
        if (ParticleSystem* system = particles.Get()) system->Stop();
}

Routine AbilityIndicator::Show() {
    co_await NextFrame();
    // Read after the wait, so a scale set in the frame of the enable still counts; a scale of 4
    // gives 1.75 × 0.02 × 4 = 0.14.
    const float size = sizePerScale * worldSizePerScale * GetTransform().GetLocalScale().x;
    for (const Ref<ParticleSystem>& particles : particleList) {
        if (ParticleSystem* system = particles.Get()) {
            system->Clear();
            system->size = size;
            system->Play();
        }
    }
}

}  // namespace citadel
