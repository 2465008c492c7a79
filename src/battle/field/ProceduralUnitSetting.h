#pragma once

#include <cstdint>

#include "battle/field/ProceduralVariable.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"

namespace citadel {

class UnitCreep;

// One creep kind the wave generator may use, from which wave on, and how its generated sub-waves grow.
class ProceduralUnitSetting {
public:
    Ref<GameObject> unit;  // the creep template
    Ref<UnitCreep> unitC;  // its creep, found by the generator's `Init`
    bool enabled = true;
    int32_t minWave = 0;  // first 1-based wave number the kind may appear in
    ProceduralVariable HP{1, 50};
    ProceduralVariable shield{0, 25};
    ProceduralVariable speed{1, 6};
    ProceduralVariable interval{1, 6};  // seconds between two creeps

    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
