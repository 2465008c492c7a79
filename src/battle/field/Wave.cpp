/*
 * Passes the authored fields of a wave to a visitor, with zero as the lower bound for the gains
 * and the duration.
 */
#include "battle/field/Wave.h"

namespace citadel {

void Wave::Fields(FieldVisitor& visitor) {
    visitor.Field("subWaveList", subWaveList);
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    visitor.Field("lifeGain", lifeGain, nonNegative);
    visitor.Field("energyGain", energyGain, nonNegative);
    visitor.Field("rscGainList", rscGainList, nonNegative);
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
}

}  // namespace citadel
