/*
 * Copies one level's stat block and presents its members to a visitor under fixed names, some with
 * a permitted range; neither method keeps state outside the block.
 */
#include "battle/units/UnitStat.h"

namespace citadel {

UnitStat UnitStat::Clone() const {
    UnitStat copy = *this;
    // A default-built block supplies the reset values, so they follow the member initializers in
    // the header; `desp` keeps its copied text although `useCustomDesp` goes back to false.
    const UnitStat fresh;
    copy.effectObject = fresh.effectObject;
    copy.useCustomDesp = fresh.useCustomDesp;
    return copy;
}

void UnitStat::Fields(FieldVisitor& visitor) {
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    const FieldRange chance = FieldRange::Between(0, 1);
    visitor.Field("damageMin", damageMin, nonNegative);
    visitor.Field("damageMax", damageMax, nonNegative);
    visitor.Field("cooldown", cooldown, nonNegative);
    // The member's default is -1, so the lower bound has to admit it.
    visitor.Field("clipSize", clipSize, FieldRange::AtLeast(-1));
    visitor.Field("reloadDuration", reloadDuration, nonNegative);
    visitor.Field("range", range, nonNegative);
    visitor.Field("minRange", minRange, nonNegative);
    // No range here, as 0 and negative radii are valid.
    visitor.Field("aoeRadius", aoeRadius);
    visitor.Field("hit", hit, nonNegative);
    visitor.Field("shieldBreak", shieldBreak, chance);
    visitor.Field("shieldPierce", shieldPierce, chance);
    visitor.Field("damageShieldOnly", damageShieldOnly);
    visitor.Field("crit", crit);
    visitor.Field("stun", stun);
    visitor.Field("slow", slow);
    visitor.Field("dot", dot);
    visitor.Field("instantKill", instantKill);
    visitor.Field("buff", buff);
    visitor.Field("rscGain", rscGain, nonNegative);
    visitor.Field("cost", cost, nonNegative);
    visitor.Field("buildDuration", buildDuration, nonNegative);
    visitor.Field("unBuildDuration", unBuildDuration, nonNegative);
    visitor.Field("shootObject", shootObject);
    visitor.Field("effectObject", effectObject);
    visitor.Field("autoDestroyEffect", autoDestroyEffect);
    // An effect that stays is spawned with -1, so a negative duration would clash with that
    // meaning.
    visitor.Field("effectDuration", effectDuration, nonNegative);
    visitor.Field("useCustomDesp", useCustomDesp);
    visitor.Field("desp", desp);
}

}  // namespace citadel
