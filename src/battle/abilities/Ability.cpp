/*
 * Combines an ability's authored numbers with the perk bonuses for its `ID`, and keeps count of
 * its uses in a battle. Cost, cooldown, radius and effect are worked out anew on each call, so the
 * stored fields keep their values before perks. `Init` comes first on a battle's copy: it sets the
 * uses left and replaces the marker template. `IsAvailable` only answers; `Activate` does not ask
 * it, so the caller checks first. The generated description reads the same perked effect that the
 * battle applies.
 */
#include "battle/abilities/Ability.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/abilities/AbilityManager.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/NumberFormat.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/SaturatingInt.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// An effect shows for a few seconds and the ability then cools down: two overlap at the most.
constexpr int kPooledEffects = 2;

}  // namespace

// The effect's pool is filled here, with the battle: the first use would otherwise open it while the battle is fought.
void Ability::Init(Transform& managerT) {
    usedRemained = maxUseCount > 0 ? maxUseCount : -1;
    if (GameObject* visual = effectObj.Get()) ObjectPoolManager::New(visual, kPooledEffects);
    if (const GameObject* authored = indicator.Get()) {
        const Transform& source = authored->GetTransform();
        GameObject& copy = Instantiate(*authored, source.GetPosition(), source.GetRotation(), &managerT);
        copy.SetActive(false);
        // From here on the reference names the hidden copy, so showing, moving or scaling the
        // marker leaves the template alone.
        indicator = &copy;
    }
}

int Ability::GetCost() const {
    // A cost of 25 with a perk bonus of 0.5 comes to 12.5 and is given as 12, while `IsAvailable`
    // still asks for 12.5.
    return SaturatingTruncate((1 - PerkManager::GetAbilityCost(ID)) * static_cast<float>(cost));
}

// 10 seconds with a bonus of 0.2 become 8; a bonus of 1 or more leaves nothing to wait for.
float Ability::GetCooldown() const { return cooldown * (1 - PerkManager::GetAbilityCooldown(ID)); }

float Ability::GetAOERadius() const { return aoeRadius * (1 + PerkManager::GetAbilityAOERadius(ID)); }

// The cost is compared before it is cut to a whole number, so 49.5 energy does not pay for 50.
std::string_view Ability::IsAvailable() const {
    if ((1 - PerkManager::GetAbilityCost(ID)) * static_cast<float>(cost) > AbilityManager::GetEnergy())
        return insufficientEnergyText;
    // The countdown subtracts whole frames and may end just below zero, so anything not above zero
    // counts as ready.
    if (currentCD > 0) return onCooldownText;
    if (maxUseCount > 0 && usedCount >= maxUseCount) return usageLimitText;
    return "";
}

void Ability::Activate(glm::vec3 pos) {
    // With a limit of 2, the second use brings `usedCount` to 2 and `usedRemained` to 0, and
    // `IsAvailable` then refuses.
    usedCount += 1;
    if (usedRemained > 0) usedRemained -= 1;  // -1 stays the mark of an unlimited ability
    if (!effectObj) return;
    GameObject* visual = ObjectPoolManager::Spawn(effectObj.Get(), pos, glm::quat(1, 0, 0, 0));
    // Without `destroyEffectObj` the visual is not handed back to the pool here.
    if (visual != nullptr && destroyEffectObj) ObjectPoolManager::Unspawn(visual, destroyEffectDuration);
}

AbilityEffect Ability::GetActiveEffect() const {
    // Scaling a copy keeps bonuses from piling up: each call starts again from the authored
    // effect.
    AbilityEffect active = effect.Clone();
    active.duration *= 1 + PerkManager::GetAbilityDuration(ID);
    // One factor for both ends keeps the spread in proportion: 10-20 with a bonus of 0.5 becomes
    // 15-30.
    const float damage = 1 + PerkManager::GetAbilityDamage(ID);
    active.damageMin *= damage;
    active.damageMax *= damage;
    active.stunChance *= 1 + PerkManager::GetAbilityStunChance(ID);
    active.slow = PerkManager::ModifySlowWithPerkBonus(effect.slow.Clone(), ID, PerkManager::kAbilityKind);
    active.dot = PerkManager::ModifyDotWithPerkBonus(effect.dot.Clone(), ID, PerkManager::kAbilityKind);
    // Bonuses multiply, so a buff authored as 0 stays 0 whatever the perk.
    active.damageBuff *= 1 + PerkManager::GetAbilityDamageBuff(ID);
    active.rangeBuff *= 1 + PerkManager::GetAbilityRangeBuff(ID);
    active.cooldownBuff *= 1 + PerkManager::GetAbilityCooldownBuff(ID);
    const float heal = 1 + PerkManager::GetAbilityHPGain(ID);
    active.HPGainMin *= heal;
    active.HPGainMax *= heal;
    return active;
}

std::string Ability::GetDesp() const { return useCustomDesp ? desp : GeneratedDesp(); }

// The slow line names the effect's duration, not the slow's own: the two are authored alike.
std::string Ability::GeneratedDesp() const {
    const AbilityEffect eff = GetActiveEffect();
    const bool targeted = requireTargetSelection;
    const auto general = [](float value) { return NumberFormat::General(value); };
    const auto whole = [](float value) { return NumberFormat::Fixed(value, 0); };
    std::string text;
    if (eff.damageMax > 0)
        text += "Deals " + general(eff.damageMin) + "-" + general(eff.damageMax) +
                (targeted ? " to hostile target in range\n" : " to all hostile on the map\n");
    // A chance without a duration stuns nobody when the effect is applied, so it gets no line
    // either.
    if (eff.stunChance > 0 && eff.duration > 0)
        text += whole(eff.stunChance * 100) +
                (targeted ? "% chance to stun hostile target for " : "% chance to stun all hostile on the map for ") +
                general(eff.duration) + "s\n";
    if (eff.slow.IsValid())
        text += std::string(targeted ? "Slows hostile target down for " : "Slows all hostile on the map down for ") +
                general(eff.duration) + "s\n";
    // The total is the dot's own, but the seconds named are again the effect's duration.
    if (eff.dot.GetTotalDamage() > 0)
        text += "Deals " + whole(eff.dot.GetTotalDamage()) +
                (targeted ? " to hostile target over " : " to all hostile on the map over ") + general(eff.duration) +
                "s\n";
    // Healing lands at once, so unlike the buffs below it needs no duration.
    if (eff.HPGainMax > 0)
        text += "Restore " + general(eff.HPGainMin) + "-" + general(eff.HPGainMax) +
                (targeted ? " of friendly target HP\n" : " of all tower HP\n");
    if (eff.duration > 0 && eff.damageBuff > 0)
        text += std::string(targeted ? "Increase friendly target damage by " : "Increase all towers damage by ") +
                whole(eff.damageBuff * 100) + "%\n";
    if (eff.duration > 0 && eff.rangeBuff > 0)
        text += std::string(targeted ? "Increase friendly target range by " : "Increase all towers range by ") +
                general(eff.rangeBuff * 100) + "%\n";
    if (eff.duration > 0 && eff.cooldownBuff > 0)
        text += std::string(targeted ? "Decrease friendly target cooldown by " : "Decrease all towers cooldown by ") +
                general(eff.cooldownBuff * 100) + "%\n";
    // Each line ends in a newline, the last one too; an effect that does nothing gives an empty
    // text.
    return text;
}

// The marker reference is copied as it stands: until `Init` runs, the clone names the same marker
// as its source.
Ability Ability::Clone() const { return *this; }

// The battle's state (`currentCD`, `usedCount`, `usedRemained`) is left out, as it is no part of
// the authored record.
void Ability::Fields(FieldVisitor& visitor) {
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    CitadelItem::Fields(visitor);
    visitor.Field("disableInAbilityManager", disableInAbilityManager);
    visitor.Field("cost", cost, nonNegative);
    visitor.Field("cooldown", cooldown, nonNegative);
    visitor.Field("requireTargetSelection", requireTargetSelection);
    visitor.Field("singleUnitTargeting", singleUnitTargeting);
    visitor.Field("targetType", targetType);
    // No lower bound here, since zero and negative limits both mean unlimited.
    visitor.Field("maxUseCount", maxUseCount);
    visitor.Field("useDefaultEffect", useDefaultEffect);
    visitor.Field("effect", effect);
    visitor.Field("aoeRadius", aoeRadius, nonNegative);
    visitor.Field("effectDelay", effectDelay, nonNegative);
    visitor.Field("indicator", indicator);
    visitor.Field("effectObj", effectObj);
    visitor.Field("destroyEffectObj", destroyEffectObj);
    visitor.Field("destroyEffectDuration", destroyEffectDuration, nonNegative);
    visitor.Field("useCustomDesp", useCustomDesp);
    visitor.Field("desp", desp);
}

}  // namespace citadel
