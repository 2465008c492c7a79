#include "battle/units/AttackInstance.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/units/DamageTable.h"
#include "battle/units/Unit.h"
#include "platform/engine/Random.h"

namespace citadel {

namespace {

// A unit that cannot hit is usually an authoring slip, so it is reported on every attack rather than once.
bool RollMiss(const Unit& source, const Unit& target) {
    if (source.GetHit() <= 0)
        spdlog::warn("Attacking unit ({}) has default hitChance of 0%, is this intended?", source.unitName);
    const float hitChance = std::clamp(source.GetHit() - target.GetDodge(), 0.0f, 1.0f);
    return Random::Value() > hitChance;
}

// Every shoot point fires one share of the roll.
template <class Source>
float RollDamage(const Source& source, const Unit& target, bool& critical) {
    float damage = Random::Range(source.GetDamageMin(), source.GetDamageMax()) /
                   static_cast<float>(std::max(source.GetShootPointCount(), 1));
    const float critChance = target.immuneToCrit ? -1.0f : source.GetCritChance();
    if (Random::Value() < critChance) {
        critical = true;
        damage *= source.GetCritMultiplier();
    }
    return damage * DamageTable::GetModifier(target.armorType, source.damageType);
}

template <class Source>
void SplitDamage(AttackInstance& attack, const Source& source, const Unit& target) {
    if (attack.damage < target.shield) {
        attack.damageShield = attack.damage;
        attack.damageHP = 0;
    } else {
        attack.damageShield = target.shield;
        attack.damageHP = attack.damage - target.shield;
    }
    if (Random::Value() < source.GetShieldPierce() && attack.damageShield > 0) {
        attack.damageHP += attack.damageShield;
        attack.damageShield = 0;
        attack.pierceShield = true;
    }
    if (source.DamageShieldOnly()) attack.damageHP = 0;
}

template <class Source>
void AttachEffects(AttackInstance& attack, const Source& source, const Unit& target) {
    if (Random::Value() < source.GetShieldBreak() && target.defaultShield > 0) attack.breakShield = true;
    // The stun is drawn for immune targets too, so that immunity does not shift the rest of the random sequence.
    const Stun stun = source.GetStun();
    attack.stunned = stun.IsApplicable() && !target.immuneToStun;
    const Slow slow = source.GetSlow();
    attack.slowed = slow.IsValid() && !target.immuneToSlow;
    const Dot dot = source.GetDot();
    attack.dotted = dot.GetTotalDamage() > 0;
    if (attack.stunned) attack.stun = stun;
    if (attack.slowed) attack.slow = slow;
    if (attack.dotted) attack.dot = dot;
}

// What unit and weapon sources share once the hit roll is behind them.
template <class Source>
void Resolve(AttackInstance& attack, const Source& source, const Unit& target) {
    if (source.GetInstantKill().IsApplicable(target.HP, target.GetFullHP())) {
        attack.damage = target.HP;
        attack.damageHP = target.HP;
        attack.instantKill = true;
        attack.destroy = true;
        return;
    }
    attack.damage = RollDamage(source, target, attack.critical);
    SplitDamage(attack, source, target);
    // A killing blow carries nothing else: there is nobody left to stun or unshield.
    if (target.HP <= attack.damageHP) {
        attack.destroy = true;
        return;
    }
    AttachEffects(attack, source, target);
}

}  // namespace

AttackInstance::AttackInstance(Unit* sUnit, Unit* tUnit) : srcUnit(sUnit), tgtUnit(tUnit) {}

AttackInstance AttackInstance::Clone() const {
    AttackInstance clone = *this;
    clone.impactPoint = glm::vec3(0.0f);
    return clone;
}

AttackInstance AttackInstance::Retarget(Unit& target) const {
    AttackInstance landed = Clone();
    landed.tgtUnit = &target;
    if (missed) return landed;
    // A source that damages shields only left its hit points untouched although the roll exceeded the shield.
    const bool shieldOnly = damageHP == 0 && damageShield < damage;
    landed.instantKill = false;
    landed.damageShield = pierceShield ? 0 : std::min(damage, target.shield);
    landed.damageHP = shieldOnly ? 0 : damage - landed.damageShield;
    landed.destroy = target.HP <= landed.damageHP;
    return landed;
}

void AttackInstance::Process() {
    if (processed) return;
    processed = true;
    const Unit* target = tgtUnit.Get();
    if (!target) return;
    if (const Unit* source = srcUnit.Get()) {
        if (RollMiss(*source, *target)) {
            missed = true;
            return;
        }
        Resolve(*this, *source, *target);
    } else if (const AttackWeapon* weapon = srcWeapon.Get()) {
        Resolve(*this, *weapon, *target);
    }
}

}  // namespace citadel
