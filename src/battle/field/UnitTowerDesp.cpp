/*
 * Builds the stat text of a tower from its effective stats. The overload that fills a string the
 * caller keeps does the work: a level with its own text wins, and otherwise the tower's kind picks
 * the attack lines, the support lines, a fixed sentence or nothing. The helpers only append to
 * that string and look at whether it is still empty to place separators, so it has to be cleared
 * before they run.
 */
#include <cmath>
#include <iterator>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "battle/core/NumberFormat.h"
#include "battle/field/UnitTower.h"

namespace citadel {

namespace {

// Each line is appended to the one text, which the tower view keeps from one refresh to the next.
std::string Whole(float value) { return NumberFormat::Fixed(value, 0); }
std::string OneDecimal(float value) { return NumberFormat::Fixed(value, 1); }
// Takes a fraction and leaves the sign to the caller's format string: 0.25 becomes 25, printed as
// "25%".
std::string Percent(float fraction) { return Whole(fraction * 100); }

// Every line brings its own leading newline, so any effect can be missing without leaving a gap
// between the others.
void DespAttackEffects(const UnitTower& tower, std::string& text) {
    // The iterator appends through the string itself, so writes through it and direct `+=` on
    // `text` can be mixed and stay in order.
    auto out = std::back_inserter(text);
    if (tower.GetCritChance() > 0)
        fmt::format_to(out, "\n{}% Chance to score critical hit", Percent(tower.GetCritChance()));
    if (const Stun stun = tower.GetStun(); stun.IsValid())
        fmt::format_to(out, "\n{}% Chance to stuns target", Percent(stun.chance));
    if (const Slow slow = tower.GetSlow(); slow.IsValid())
        fmt::format_to(out, "\nSlows target for {} seconds", OneDecimal(slow.duration));
    // A dot without a usable interval deals nothing (its total is not a number or infinite), so it is not listed.
    if (const Dot dot = tower.GetDot(); dot.GetTotalDamage() > 0 && std::isfinite(dot.GetTotalDamage()))
        fmt::format_to(out, "\nDamage target by {} over {}s", Whole(dot.GetTotalDamage()), Whole(dot.duration));
    if (tower.DamageShieldOnly()) text += "\nDamage target's shield only";
    if (tower.GetShieldBreak() > 0)
        fmt::format_to(out, "\n{}% Chance to break shield", Percent(tower.GetShieldBreak()));
    if (tower.GetShieldPierce() > 0)
        fmt::format_to(out, "\n{}% Chance to pierce shield", Percent(tower.GetShieldPierce()));
    if (const InstantKill kill = tower.GetInstantKill(); kill.IsValid())
        fmt::format_to(out, "\n{}% Chance to kill target instantly", Percent(kill.chance));
}

void DespAttack(const UnitTower& tower, std::string& text) {
    auto out = std::back_inserter(text);
    const float damageMin = tower.GetDamageMin();
    const float damageMax = tower.GetDamageMax();
    if (damageMax > 0) {
        text += "Damage:\t\t ";
        // Equal bounds print as one number, such as "12"; differing ones as a range, such as
        // "8-12".
        if (damageMin == damageMax)
            text += Whole(damageMax);
        else
            fmt::format_to(out, "{}-{}", Whole(damageMin), Whole(damageMax));
    }
    if (tower.GetAOERadius() > 0) text += " (AOE)";
    // A mine goes off once, so its cooldown says nothing to the player.
    if (tower.type != _TowerType::Mine && tower.GetCooldown() > 0)
        fmt::format_to(out, "\nCooldown:\t {}s", OneDecimal(tower.GetCooldown()));
    // Together with the newline that opens the first effect line, this leaves a blank line between
    // the base stats and the effects.
    if (!text.empty()) text += "\n";
    DespAttackEffects(tower, text);
}

void DespSupport(const UnitTower& tower, std::string& text) {
    auto out = std::back_inserter(text);
    const Buff& buff = tower.GetBuff();
    if (buff.damageBuff > 0) fmt::format_to(out, "Damage Buff: {}%", Percent(buff.damageBuff));
    if (buff.cooldownBuff > 0) fmt::format_to(out, "\nCooldown Buff: {}%", Percent(buff.cooldownBuff));
    if (buff.rangeBuff > 0) fmt::format_to(out, "\nRange Buff: {}%", Percent(buff.rangeBuff));
    if (buff.criticalBuff > 0) fmt::format_to(out, "\nCritical Buff: {}%", Percent(buff.criticalBuff));
    if (buff.hitBuff > 0) fmt::format_to(out, "\nHit Buff: {}%", Percent(buff.hitBuff));
    if (buff.dodgeBuff > 0) fmt::format_to(out, "\nDodge Buff: {}%", Percent(buff.dodgeBuff));
    if (!text.empty()) text += "\n";
    if (const float regen = buff.regenHP; regen > 0) {
        // Below one hit point a second the text names the seconds per point instead of a fraction of a point.
        const float amount = regen < 1 ? 1 : regen;
        // At 0.25 HP a second this gives 1 / 0.25 = 4, shown as "Regen 1HP every 4s"; at 3 it
        // shows "Regen 3HP every 1s". The test above keeps zero out of the division.
        const float seconds = regen < 1 ? 1 / regen : 1;
        fmt::format_to(out, "\nRegen {}HP every {}s", Whole(amount), Whole(seconds));
    }
}

}  // namespace

std::string UnitTower::GetDespStats() const {
    std::string text;
    GetDespStats(text);
    return text;
}

void UnitTower::GetDespStats(std::string& text) const {
    text.clear();
    const UnitStat& stat = ActiveStat();
    // The level's own text replaces the generated lines entirely, even when it is empty.
    if (stat.useCustomDesp) {
        text = stat.desp;
        return;
    }
    switch (type) {
        case _TowerType::Turret:
        case _TowerType::AOE:
        case _TowerType::Mine:
            DespAttack(*this, text);
            return;
        case _TowerType::Support:
            DespSupport(*this, text);
            return;
        case _TowerType::Resource:
            text = "Regenerate resource overtime";
            return;
        // Leaves the text empty, as cleared above.
        case _TowerType::Block:
            return;
    }
}

}  // namespace citadel
