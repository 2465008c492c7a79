/*
 * Hands one creep kind's wave settings to a field visitor, leaving out `unitC`, which the
 * generator finds from the template itself.
 */
#include "battle/field/ProceduralUnitSetting.h"

#include "battle/field/UnitCreep.h"

namespace citadel {

void ProceduralUnitSetting::Fields(FieldVisitor& visitor) {
    visitor.RefField("unit", unit, UnitCreep::creepTemplate);
    visitor.Field("enabled", enabled);
    visitor.Field("minWave", minWave);
    visitor.Field("HP", HP);
    visitor.Field("shield", shield);
    visitor.Field("speed", speed);
    visitor.Field("interval", interval);
}

}  // namespace citadel
