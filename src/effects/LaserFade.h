#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class LineRenderer;

// Fades a beam out over a quarter of a second of game time after each enable: the line starts at half its authored
// alpha, the neutral tint of a beam material, and loses it step by fixed step. Lines are drawn without a texture,
// so there is no texture to scroll along the beam.
class LaserFade : public Component {
    CITADEL_COMPONENT(LaserFade)
public:
    static constexpr float startAlpha = 0.5f;
    static constexpr float fadesPerSecond = 4;

    Ref<LineRenderer> lineR;  // empty: the line renderer of this object

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;

private:
    Routine Fade();
    void SetAlpha(float alpha);

    float authoredAlpha = 1;
};

}  // namespace citadel
