#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class LineRenderer;

// Fades a beam out over a quarter of a second of game time after each enable: the line starts at half its authored
// alpha, the neutral tint of a beam material, and loses it step by fixed step. Meanwhile the line's texture (its
// bands, see LineRenderer) scrolls by `uvAnimationRate` texture units a second of game time, so the beam seems to
// flow; the offset runs on over the beam's uses.
class LaserFade : public Component {
    CITADEL_COMPONENT(LaserFade)
public:
    static constexpr float startAlpha = 0.5f;
    static constexpr float fadesPerSecond = 4;

    Ref<LineRenderer> lineR;  // empty: the line renderer of this object
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    glm::vec2 uvOffset{0.0f};

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine Fade();
    void SetAlpha(float alpha);

    float authoredAlpha = 1;
};

}  // namespace citadel
