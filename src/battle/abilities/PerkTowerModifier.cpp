/*
 * Accumulates perk bonuses into one running record: Add sums the durability and price terms itself
 * and hands the stat block to AddStats, whose target began as ZeroStats.
 */
#include "battle/abilities/PerkTowerModifier.h"

#include "battle/abilities/Perk.h"

namespace citadel {

// Bonuses add up rather than compound: HP terms of 0.1 and 0.2 leave 0.3. Neither prefabID nor
// repeats are checked, so the caller picks the record and calls once per purchase.
void PerkTowerModifier::Add(const Perk& perk) {
    HP += perk.HP;
    HPRegen += perk.HPRegen;
    HPStagger += perk.HPStagger;
    shield += perk.shield;
    shieldRegen += perk.shieldRegen;
    shieldStagger += perk.shieldStagger;
    buildCost += perk.buildCost;
    upgradeCost += perk.upgradeCost;
    AddStats(stats, perk.stats);
}

// Fields not assigned here keep UnitStat's own defaults, so a nonzero default there would leak
// into the sums.
UnitStat PerkTowerModifier::ZeroStats() {
    UnitStat zero;
    zero.damageMin = 0;
    zero.damageMax = 0;
    zero.cooldown = 0;
    zero.clipSize = 0;
    zero.reloadDuration = 0;
    zero.range = 0;
    zero.aoeRadius = 0;
    zero.buildDuration = 0;
    zero.unBuildDuration = 0;
    zero.effectDuration = 0;
    zero.instantKill = InstantKill(0, 0);
    return zero;
}

void PerkTowerModifier::AddStats(UnitStat& sum, const UnitStat& bonus) {
    // The damage bonus is carried in damageMin alone; damageMax stays untouched.
    sum.damageMin += bonus.damageMin;
    sum.cooldown += bonus.cooldown;
    sum.clipSize += bonus.clipSize;
    sum.reloadDuration += bonus.reloadDuration;
    sum.range += bonus.range;
    sum.aoeRadius += bonus.aoeRadius;
    sum.hit += bonus.hit;
    sum.shieldBreak += bonus.shieldBreak;
    sum.shieldPierce += bonus.shieldPierce;
    sum.crit.chance += bonus.crit.chance;
    sum.crit.dmgMultiplier += bonus.crit.dmgMultiplier;
    sum.stun.chance += bonus.stun.chance;
    sum.stun.duration += bonus.stun.duration;
    sum.slow.duration += bonus.slow.duration;
    sum.slow.slowMultiplier += bonus.slow.slowMultiplier;
    sum.dot.duration += bonus.dot.duration;
    sum.dot.interval += bonus.dot.interval;
    sum.dot.value += bonus.dot.value;
    sum.instantKill.chance += bonus.instantKill.chance;
    sum.instantKill.HPThreshold += bonus.instantKill.HPThreshold;
}

}  // namespace citadel
