/*
 * Adds one purchased perk's ability bonuses to a running modifier, to be called once per purchase.
 */
#include "battle/abilities/PerkAbilityModifier.h"

#include "battle/abilities/Perk.h"

namespace citadel {

void PerkAbilityModifier::Add(const Perk& perk) {
    cost = perk.abCost;
    cooldown = perk.abCooldown;
    aoeRadius = perk.abAOERadius;
    const AbilityEffect& bonus = perk.effects;
    effects.duration += bonus.duration;
    effects.damageMin += bonus.damageMin;
    effects.damageMax += bonus.damageMax;
    effects.stunChance += bonus.stunChance;
    // The perk's one effect duration feeds three sums: a bonus of 0.5 adds 0.5 to the effect, the
    // slow and the damage over time alike.
    effects.slow.duration += bonus.duration;
    effects.slow.slowMultiplier += bonus.slow.slowMultiplier;
    effects.dot.duration += bonus.duration;
    effects.dot.interval += bonus.dot.interval;
    effects.dot.value += bonus.dot.value;
    effects.damageBuff += bonus.damageBuff;
    effects.rangeBuff += bonus.rangeBuff;
    effects.cooldownBuff += bonus.cooldownBuff;
    effects.HPGainMin += bonus.HPGainMin;
    effects.HPGainMax += bonus.HPGainMax;
}

}  // namespace citadel
