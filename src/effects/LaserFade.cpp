#include "effects/LaserFade.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LaserFade);

void LaserFade::Fields(FieldVisitor& visitor) {
    visitor.Field("lineR", lineR);
    visitor.Field("uvAnimationRate", uvAnimationRate);
    visitor.Field("uvOffset", uvOffset);
}

// The authored alpha is read once, before a fade has changed it; pooled beams fade from it on every use.
void LaserFade::Awake() {
    if (!lineR) lineR = GetComponent<LineRenderer>();
    if (const LineRenderer* line = lineR.Get()) authoredAlpha = line->color.a;
}

void LaserFade::OnEnable() {
    if (!lineR) lineR = GetComponent<LineRenderer>();
    StartRoutine(Fade());
}

Routine LaserFade::Fade() {
    SetAlpha(startAlpha);
    for (float t = 0; t < 1; t += fadesPerSecond * Time::FixedDeltaTime()) {
        SetAlpha((1 - t) * startAlpha);
        co_await FixedStep();
    }
    SetAlpha(0);
}

void LaserFade::Update() {
    uvOffset += uvAnimationRate * Time::DeltaTime();
    if (LineRenderer* line = lineR.Get()) line->textureOffset = uvOffset;
}

// Alpha here is the tint's: 0.5 leaves the line as authored, 0 hides it.
void LaserFade::SetAlpha(float alpha) {
    if (LineRenderer* line = lineR.Get()) line->color.a = authoredAlpha * alpha / startAlpha;
}

}  // namespace citadel
