#include "battle/field/Wave.h"

namespace citadel {

void Wave::Fields(FieldVisitor& visitor) {
    visitor.Field("subWaveList", subWaveList);
    visitor.Field("lifeGain", lifeGain);
    visitor.Field("energyGain", energyGain);
    visitor.Field("rscGainList", rscGainList);
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
}

}  // namespace citadel
