#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class ParticleSystem;

// The particles of an ability's aiming marker, sized to the marker: shown afresh a frame after the marker appears
// (once its scale is set to the ability's reach), stopped when it goes.
//
// Sized for this world: the marker's scale is the diameter it covers in world units (its ring is one unit across),
// 3 to 12 for the abilities sold, and a particle is a cube `size` units across. A start size of 1.75 × the scale
// would bury the map under cubes metres wide, so the particles take 1.75 × the scale × `worldSizePerScale`: sparks
// that grow with the marker, a tenth to four tenths of a unit.
class AbilityIndicator : public Component {
    CITADEL_COMPONENT(AbilityIndicator)
public:
    static constexpr float sizePerScale = 1.75f;
    static constexpr float worldSizePerScale = 0.02f;

    std::vector<Ref<ParticleSystem>> particleList;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Show();
};

}  // namespace citadel
