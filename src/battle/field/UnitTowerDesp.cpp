#include <cmath>
#include <string>

#include "battle/core/NumberFormat.h"
#include "battle/field/UnitTower.h"

namespace citadel {

namespace {

std::string Whole(float value) { return NumberFormat::Fixed(value, 0); }
std::string OneDecimal(float value) { return NumberFormat::Fixed(value, 1); }
std::string Percent(float fraction) { return Whole(fraction * 100); }

std::string DespAttackEffects(const UnitTower& tower) {
    std::string text;
    if (tower.GetCritChance() > 0) text += "\n" + Percent(tower.GetCritChance()) + "% Chance to score critical hit";
    if (const Stun stun = tower.GetStun(); stun.IsValid())
        text += "\n" + Percent(stun.chance) + "% Chance to stuns target";
    if (const Slow slow = tower.GetSlow(); slow.IsValid())
        text += "\nSlows target for " + OneDecimal(slow.duration) + " seconds";
    // A dot without a usable interval deals nothing (its total is not a number or infinite), so it is not listed.
    if (const Dot dot = tower.GetDot(); dot.GetTotalDamage() > 0 && std::isfinite(dot.GetTotalDamage()))
        text += "\nDamage target by " + Whole(dot.GetTotalDamage()) + " over " + Whole(dot.duration) + "s";
    if (tower.DamageShieldOnly()) text += "\nDamage target's shield only";
    if (tower.GetShieldBreak() > 0) text += "\n" + Percent(tower.GetShieldBreak()) + "% Chance to break shield";
    if (tower.GetShieldPierce() > 0) text += "\n" + Percent(tower.GetShieldPierce()) + "% Chance to pierce shield";
    if (const InstantKill kill = tower.GetInstantKill(); kill.IsValid())
        text += "\n" + Percent(kill.chance) + "% Chance to kill target instantly";
    return text;
}

std::string DespAttack(const UnitTower& tower) {
    std::string text;
    const float damageMin = tower.GetDamageMin();
    const float damageMax = tower.GetDamageMax();
    if (damageMax > 0) {
        text += "Damage:\t\t ";
        text += damageMin == damageMax ? Whole(damageMax) : Whole(damageMin) + "-" + Whole(damageMax);
    }
    if (tower.GetAOERadius() > 0) text += " (AOE)";
    // A mine goes off once, so its cooldown says nothing to the player.
    if (tower.type != _TowerType::Mine && tower.GetCooldown() > 0)
        text += "\nCooldown:\t " + OneDecimal(tower.GetCooldown()) + "s";
    if (!text.empty()) text += "\n";
    return text + DespAttackEffects(tower);
}

std::string DespSupport(const UnitTower& tower) {
    const Buff& buff = tower.GetBuff();
    std::string text;
    if (buff.damageBuff > 0) text += "Damage Buff: " + Percent(buff.damageBuff) + "%";
    if (buff.cooldownBuff > 0) text += "\nCooldown Buff: " + Percent(buff.cooldownBuff) + "%";
    if (buff.rangeBuff > 0) text += "\nRange Buff: " + Percent(buff.rangeBuff) + "%";
    if (buff.criticalBuff > 0) text += "\nCritical Buff: " + Percent(buff.criticalBuff) + "%";
    if (buff.hitBuff > 0) text += "\nHit Buff: " + Percent(buff.hitBuff) + "%";
    if (buff.dodgeBuff > 0) text += "\nDodge Buff: " + Percent(buff.dodgeBuff) + "%";
    if (!text.empty()) text += "\n";
    if (const float regen = buff.regenHP; regen > 0) {
        // Below one hit point a second the text names the seconds per point instead of a fraction of a point.
        const float amount = regen < 1 ? 1 : regen;
        const float seconds = regen < 1 ? 1 / regen : 1;
        text += "\nRegen " + Whole(amount) + "HP every " + Whole(seconds) + "s";
    }
    return text;
}

}  // namespace

std::string UnitTower::GetDespStats() const {
    const UnitStat& stat = ActiveStat();
    if (stat.useCustomDesp) return stat.desp;
    switch (type) {
        case _TowerType::Turret:
        case _TowerType::AOE:
        case _TowerType::Mine:
            return DespAttack(*this);
        case _TowerType::Support:
            return DespSupport(*this);
        case _TowerType::Resource:
            return "Regenerate resource overtime";
        case _TowerType::Block:
            break;
    }
    return "";
}

}  // namespace citadel
