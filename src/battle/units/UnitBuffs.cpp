#include "battle/units/Unit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/core/Citadel.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Routine.h"

namespace citadel {
namespace {

// The units a support reaches change only when something is built, removed or re-ranged: ten checks a second
// follow that closely enough without a physics query per support and frame.
constexpr float kSupportScanInterval = 0.1f;  // seconds

bool Contains(const std::vector<Unit*>& units, const Unit* unit) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

bool IsBuffing(const Unit& support, const Unit* unit) {
    return std::find(support.buffedUnit.begin(), support.buffedUnit.end(), unit) != support.buffedUnit.end();
}

std::vector<Buff>::iterator FindRecord(std::vector<Buff>& held, const Buff& buff) {
    return std::find_if(held.begin(), held.end(), [&](const Buff& record) { return record.IsSameRecord(buff); });
}

// A unit that is gone or destroyed is dropped without an unbuff: its buffs die with it (`ResetBuff` on reuse).
// Compacted in place, in order: the list keeps its room from one refresh to the next.
void TakeBackBuffs(Unit& support, const std::vector<Unit*>& inRange) {
    std::vector<Ref<Unit>>& buffed = support.buffedUnit;
    size_t kept = 0;
    for (size_t i = 0; i < buffed.size(); ++i) {
        Unit* unit = buffed[i].Get();
        if (unit == nullptr || unit->IsDestroyed()) continue;
        if (Contains(inRange, unit))
            buffed[kept++] = buffed[i];
        else
            unit->UnBuff(support.handedBuff);
    }
    buffed.resize(kept);
}

void HandOutBuffs(Unit& support, const std::vector<Unit*>& inRange) {
    for (Unit* unit : inRange) {
        if (IsBuffing(support, unit)) continue;
        unit->Buff(support.handedBuff);
        support.buffedUnit.push_back(unit);
    }
}

// An upgrade puts another block in force, and with it another record: the old one is taken back from everybody
// and the new one handed out, so the towers around a support follow its level.
void FollowBlockInForce(Unit& support) {
    if (support.handedBuff.IsSameRecord(support.GetBuff())) return;
    support.UnbuffAll();
    support.buffedUnit.clear();
    support.handedBuff = support.GetBuff();
}

void RefreshSupport(Unit& support) {
    FollowBlockInForce(support);
    static std::vector<Unit*> inRange;  // shared by every support, as refreshes never nest
    Citadel::GetUnitInRange(support.GetPosition(), support.GetRange(), 0.0f, LayerMask{support.GetTargetMask()},
                            inRange);
    TakeBackBuffs(support, inRange);
    HandOutBuffs(support, inRange);
}

// The unit owns the routine, so it stops with the unit; the handle is still re-checked as every routine does.
Routine AbilityBuffRoutine(Ref<Unit> unit, float Unit::*multiplier, float value, float duration) {
    unit.Get()->*multiplier += value;
    co_await Seconds(duration);
    if (Unit* buffed = unit.Get()) buffed->*multiplier -= value;
}

}  // namespace

Routine Unit::SupportRoutine() {
    supportRoutineRunning = true;
    // A copy of a template shares its template's records, and so would every tower built from it: each support
    // gets records of its own. A unit back from the pool starts with nobody buffed, `UnbuffAll` took it all back.
    for (UnitStat& stat : stats) stat.buff.Renew();
    buffedUnit.clear();
    handedBuff = GetBuff();
    StartRoutine(SupportEffectRoutine());
    while (!destroyed) {
        RefreshSupport(*this);
        co_await Seconds(kSupportScanInterval);
    }
}

Routine Unit::SupportEffectRoutine() {
    co_await Seconds(GetCooldown());
    while (true) {
        co_await While([this] { return stunned || IsInConstruction(); });
        SpawnEffectObject();
        co_await Seconds(GetCooldown());
    }
}

void Unit::Buff(citadel::Buff buff) {
    if (FindRecord(activeBuffList, buff) != activeBuffList.end()) return;
    activeBuffList.push_back(buff);
    UpdateBuffStat();
}

void Unit::UnBuff(citadel::Buff buff) {
    const auto held = FindRecord(activeBuffList, buff);
    if (held == activeBuffList.end()) return;
    activeBuffList.erase(held);
    UpdateBuffStat();
}

void Unit::UnbuffAll() {
    for (const Ref<Unit>& entry : buffedUnit) {
        if (Unit* unit = entry.Get()) unit->UnBuff(handedBuff);
    }
}

// Buffs of one kind never add up: two supports side by side are worth the stronger one. Starting from 0 keeps a
// negative authored value from weakening the unit.
void Unit::UpdateBuffStat() {
    ClearBuffStats();
    for (const citadel::Buff& buff : activeBuffList) {
        damageBuffMul = std::max(damageBuffMul, buff.damageBuff);
        cooldownBuffMul = std::max(cooldownBuffMul, buff.cooldownBuff);
        // Support ranges would otherwise feed each other.
        if (!supportRoutineRunning) rangeBuffMul = std::max(rangeBuffMul, buff.rangeBuff);
        criticalBuffMod = std::max(criticalBuffMod, buff.criticalBuff);
        hitBuffMod = std::max(hitBuffMod, buff.hitBuff);
        dodgeBuffMod = std::max(dodgeBuffMod, buff.dodgeBuff);
        regenHPBuff = std::max(regenHPBuff, buff.regenHP);
    }
}

void Unit::ABBuffDamage(float value, float duration) {
    StartRoutine(AbilityBuffRoutine(this, &Unit::dmgABMul, value, duration));
}

void Unit::ABBuffRange(float value, float duration) {
    StartRoutine(AbilityBuffRoutine(this, &Unit::rangeABMul, value, duration));
}

void Unit::ABBuffCooldown(float value, float duration) {
    StartRoutine(AbilityBuffRoutine(this, &Unit::cdABMul, value, duration));
}

}  // namespace citadel
