/*
 * Binds a sub-wave's content fields to their names and looks up its template's UnitCreep on
 * demand.
 */
#include "battle/field/SubWave.h"

#include "battle/field/UnitCreep.h"

namespace citadel {

UnitCreep* SubWave::GetUnitC() {
    if (!unitC && unit) unitC = unit->GetComponent<UnitCreep>();
    return unitC.Get();
}

void SubWave::Fields(FieldVisitor& visitor) {
    visitor.RefField("unit", unit, UnitCreep::creepTemplate);
    visitor.Field("count", count, FieldRange::AtLeast(0));
    visitor.Field("interval", interval, FieldRange::AtLeast(0));
    visitor.Field("delay", delay, FieldRange::AtLeast(0));
    visitor.Field("path", path);
    // The overrides have no lower bound because SpawnManager applies only positive ones: 0 or less
    // keeps the template's value.
    visitor.Field("overrideHP", overrideHP);
    visitor.Field("overrideShield", overrideShield);
    visitor.Field("overrideMoveSpd", overrideMoveSpd);
}

}  // namespace citadel
