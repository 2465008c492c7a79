#pragma once

#include <cstdint>
#include <vector>

#include "battle/field/SubWave.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

// One wave of a battle: its sub-waves, what clearing it pays, and the spawn manager's running count of it.
class Wave {
public:
    int32_t waveID = -1;  // 0-based; set when the wave starts (authored list) or is generated
    // One default sub-wave, made in place: from a braced list GCC 12 copies a temporary it warns may be
    // uninitialised in optimised builds.
    std::vector<SubWave> subWaveList = std::vector<SubWave>(1);
    int32_t lifeGain = 0;
    int32_t energyGain = 0;
    std::vector<int32_t> rscGainList;  // per resource, in resource database order
    float duration = 10;               // seconds to the next wave on a timer

    // Kept by the spawn manager while the wave is in play; never authored.
    int32_t activeUnitCount = 0;
    bool spawned = false;
    bool cleared = false;
    int32_t subWaveSpawnedCount = 0;

    // Sub-waves are values: the copy's list is its own, its templates and paths are shared.
    Wave Clone() const { return *this; }

    // Only what content authors: the running state always starts from its defaults.
    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
