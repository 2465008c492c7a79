#include "effects/SelfDeactivator.h"

#include "battle/core/ObjectPoolManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SelfDeactivator);

void SelfDeactivator::Fields(FieldVisitor& visitor) {
    visitor.Field("useObjectPool", useObjectPool);
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
}

// Disabling stops the routine, so a wait never outlives the appearance it was started for.
void SelfDeactivator::OnEnable() { StartRoutine(DeactivateAfter(duration)); }

Routine SelfDeactivator::DeactivateAfter(float seconds) {
    co_await Seconds(seconds);
    if (useObjectPool)
        ObjectPoolManager::Unspawn(&GetGameObject());
    else
        Engine::Current().Destroy(GetGameObject());
}

}  // namespace citadel
