#pragma once

#include <cstdint>

#include "battle/field/PathTD.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"

namespace citadel {

class UnitCreep;

// One group of identical creeps of a wave, spawned one after another; the sub-waves of a wave run in parallel.
class SubWave {
public:
    Ref<GameObject> unit;  // the creep template; none makes the sub-wave spawn nothing
    Ref<UnitCreep> unitC;  // the template's creep, once looked up
    int32_t count = 1;
    float interval = 1;  // seconds between two creeps
    float delay = 0;     // seconds from the wave's start to the first creep
    Ref<PathTD> path;    // none: the spawn manager's default path
    // Each replaces the template's value when greater than 0, so generated waves can scale one template.
    float overrideHP = -1;
    float overrideShield = -1;
    float overrideMoveSpd = -1;

    // Templates and paths are shared with the copy: they belong to the content, not to the wave.
    SubWave Clone() const { return *this; }

    // The template's creep, looked up on first use; nullptr without a template or when it carries no creep.
    UnitCreep* GetUnitC();

    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
