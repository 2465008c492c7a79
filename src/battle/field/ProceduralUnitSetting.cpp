#include "battle/field/ProceduralUnitSetting.h"

namespace citadel {

void ProceduralUnitSetting::Fields(FieldVisitor& visitor) {
    visitor.Field("unit", unit);
    visitor.Field("enabled", enabled);
    visitor.Field("minWave", minWave);
    visitor.Field("HP", HP);
    visitor.Field("shield", shield);
    visitor.Field("speed", speed);
    visitor.Field("interval", interval);
}

}  // namespace citadel
