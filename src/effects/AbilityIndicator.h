#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class ParticleSystem;

// The particles of an ability's aiming marker, sized to the marker: shown afresh a frame after the marker appears
// (once its scale is set to the ability's radius), stopped when it goes.
class AbilityIndicator : public Component {
    CITADEL_COMPONENT(AbilityIndicator)
public:
    static constexpr float sizePerScale = 1.75f;

    std::vector<Ref<ParticleSystem>> particleList;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Show();
};

}  // namespace citadel
