/*
 * Runs an endless routine from each enable that moves one object and toggles one renderer, after
 * OnEnable has filled whichever reference is empty.
 */
#include "effects/Blink_MGMuzzle.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Blink_MGMuzzle);

void Blink_MGMuzzle::Fields(FieldVisitor& visitor) {
    visitor.Field("posOffset", posOffset, FieldRange::AtLeast(0));
    visitor.Field("ren", ren);
    visitor.Field("thisT", thisT);
}

void Blink_MGMuzzle::OnEnable() {
    if (!ren) ren = GetComponent<MeshRenderer>();
    if (!thisT) thisT = GetGameObject();
    StartRoutine(Blink());
}

// A renderer added later (a model still being assembled) is looked for again each frame until there is one.
Routine Blink_MGMuzzle::Blink() {
    while (!ren) {
        co_await NextFrame();
        ren = GetComponent<MeshRenderer>();
    }
    // Shown first, so a run begins visible even if the last one ended on hidden.
    ren->SetEnabled(true);
    for (;;) {
        co_await Seconds(blinkSeconds);
        // Fetched again after each wait, as the renderer may be gone by then; the blinking then
        // ends until the next enable.
        MeshRenderer* renderer = ren.Get();
        if (renderer == nullptr) co_return;
        Random::Stream& looks = Random::Looks();
        const glm::vec3 jitter(looks.Range(-posOffset, posOffset), looks.Range(-posOffset, posOffset),
                               looks.Range(-posOffset, posOffset));
        // The position is set outright, not added to the last one, so the jitter can't build up:
        // with `posOffset` 0.025, z stays between 0.475 and 0.525.
        if (GameObject* moved = thisT.Get()) moved->GetTransform().SetLocalPosition(glm::vec3(0, 0, 0.5f) + jitter);
        renderer->SetEnabled(!renderer->IsEnabled());
    }
}

}  // namespace citadel
