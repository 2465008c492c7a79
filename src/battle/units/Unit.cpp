/*
 * Holds the state of a battle unit and turns it into the numbers that combat reads. Fields
 * describes what content sets, Awake fills the gaps content may leave, and Init starts a life with
 * full HP and shield and no buffs or slows. The getters begin with the active level's stat block
 * or the unit's own fields and add buff, ability and perk terms at the moment of the call, so a
 * changed term or level shows at once. Perk terms count for towers only. The level getters need at
 * least one stat block, which EnsureStats provides.
 */
#include "battle/units/Unit.h"

#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "battle/abilities/PerkManager.h"
#include "battle/units/DamageTableDB.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Content.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Unit);

namespace {

// Which level rolls its damage between a minimum above its maximum; empty when none does.
std::string UpsideDownDamage(const std::vector<UnitStat>& levels) {
    // Stops at the first bad level, so one message names one level; equal bounds pass.
    for (size_t level = 0; level < levels.size(); ++level)
        if (levels[level].damageMin > levels[level].damageMax)
            return "level " + std::to_string(level) + " has a damageMin above its damageMax";
    return "";
}

// Why `type` names no entry of a damage-table list of `listed` entries; empty when it names one.
std::string UnknownType(int32_t type, size_t listed, const char* kind) {
    // With 3 listed entries, types 0 to 2 pass, while 3 gives the text below, and so does any
    // negative number.
    if (type >= 0 && static_cast<size_t>(type) < listed) return "";
    return std::to_string(type) + " is not " + kind + " of " + DamageTableDB::resourcePath + ", which lists " +
           std::to_string(listed);
}

// A unit names its damage and armor types by their place in the damage table. Type 0, every new unit's, is also
// what a unit has in content without a table (every factor is then 1), so only other types need the table read,
// and only by a reader: every other walk of the fields (a pool's at each return) leaves the table alone.
void RequireKnownTypes(FieldVisitor& visitor, const int32_t& damageType, const int32_t& armorType) {
    if (damageType != 0)
        visitor.Check("damageType", [&damageType] {
            // The field is captured by reference, so the check sees its value at the time it runs,
            // and the unit must still exist then.
            const DamageTableDB& table = Content::Database<DamageTableDB>(DamageTableDB::resourcePath);
            return FieldProblem{FieldProblem::wholeField,
                                UnknownType(damageType, table.damageTypeList.size(), "a damage type")};
        });
    if (armorType != 0)
        visitor.Check("armorType", [&armorType] {
            const DamageTableDB& table = Content::Database<DamageTableDB>(DamageTableDB::resourcePath);
            return FieldProblem{FieldProblem::wholeField,
                                UnknownType(armorType, table.armorTypeList.size(), "an armor type")};
        });
}

// A tower scans, aims and builds at once, a creep walks and fights: no unit runs more routines together.
constexpr size_t kRoutinesReserved = 4;

}  // namespace

// The two pointers bound a half-open stretch of the object, from damageBuffMul up to and including
// turretRotateSpeed. Moving either member, or one between them, in the class changes what the call
// covers.
Unit::Unit() { SetStepFields(&damageBuffMul, &turretRotateSpeed + 1); }

void Unit::Awake() {
    ReserveRoutines(kRoutinesReserved);
    CacheOwnObject();
    // A unit without shoot points fires from its own object. This needs the thisT that
    // CacheOwnObject has just set.
    if (shootPoints.empty()) shootPoints.push_back(thisT);
    ResetBuff();
    EnsureStats();
    TakeFirstShootObject();
}

// Runs at each enable and not once like Awake, so a unit taken from the pool again holds handles
// to itself that belong to its present life.
void Unit::OnEnable() { CacheOwnObject(); }

void Unit::CacheOwnObject() {
    thisObj = &GetGameObject();
    thisT = &GetGameObject();
}

// Every getter reads a block, so a template without one gets a default level instead of failing later.
void Unit::EnsureStats() {
    if (!stats.empty()) return;
    spdlog::error("Unit \"{}\" (prefabID {}) has no stats; it gets one default level", unitName, prefabID);
    // ActiveStatIndex subtracts 1 from the number of levels, which would wrap around if the list
    // stayed empty.
    stats.emplace_back();
}

// Finds the fallback that GetShootObject gives to levels without a shoot object of their own. One
// that is already set wins; otherwise the first level that has one supplies it. With levels
// holding none, A and B, level 0 fires A, level 1 A and level 2 B. If no level has one, the
// fallback stays empty.
void Unit::TakeFirstShootObject() {
    if (localShootObject) return;
    for (const UnitStat& stat : stats) {
        if (!stat.shootObject) continue;
        localShootObject = stat.shootObject;
        return;
    }
}

// HP and shield are filled from the maximum as it is now, perk terms included, so isTower and
// prefabID must be set before the call. With a defaultHP of 10 and a perk term of 0.2, the unit
// starts with 12. The active level, target priority and scan direction are left as they are.
void Unit::Init() {
    destroyed = false;
    stunned = false;
    HP = GetFullHP();
    shield = GetFullShield();
    currentHPStagger = 0;
    currentShieldStagger = 0;
    ResetBuff();
    ResetSlow();
    // A unit back from the pool left play with its routines stopped mid-way: nothing would ever end its old
    // attack cycle or its ability buffs, and its old target belongs to another life.
    target = nullptr;
    turretOnCooldown = false;
    cycleDeadline = -1;
    // ResetBuff does not touch the three ability terms, so they are cleared here.
    dmgABMul = 0;
    rangeABMul = 0;
    cdABMul = 0;
}

// A step past one end lands on the other end: from Random (4), a step of 1 gives 5 and so Nearest,
// and from Nearest a step of -1 gives Random. This relies on those two being the last and first
// values of the enum.
void Unit::IterateTargetPriority(int i) {
    int priority = static_cast<int>(targetPriority) + i;
    if (priority > static_cast<int>(_TargetPriority::Random)) priority = static_cast<int>(_TargetPriority::Nearest);
    if (priority < 0) priority = static_cast<int>(_TargetPriority::Random);
    targetPriority = static_cast<_TargetPriority>(priority);
}

void Unit::ChangeScanAngle(int angle) {
    dirScanAngle = static_cast<float>(angle);
    const glm::quat yaw = EulerDegrees(0.0f, dirScanAngle, 0.0f);
    // The angle counts from the unit's own facing: a unit turned 90 degrees about the vertical
    // axis with an angle of 45 scans towards 135. The product is stored, so it does not follow a
    // later turn of the unit.
    dirScanRot = GetTransform().GetRotation() * yaw;
    // A turret busy with a target keeps aiming at it; an idle one shows the new direction.
    if (GameObject* turret = turretObject.Get(); turret && !target) turret->GetTransform().SetLocalRotation(yaw);
}

// Empties the list and the totals together; ClearBuffStats alone leaves the list of active buffs
// in place.
void Unit::ResetBuff() {
    activeBuffList = {};
    ClearBuffStats();
}

// Zero is the neutral value: the getters add the Mul terms to 1, or subtract them from it for the
// cooldown, and add the Mod terms to a base value.
void Unit::ClearBuffStats() {
    damageBuffMul = 0;
    cooldownBuffMul = 0;
    rangeBuffMul = 0;
    criticalBuffMod = 0;
    hitBuffMod = 0;
    dodgeBuffMod = 0;
    regenHPBuff = 0;
}

// The neutral value is 1 here, not 0 as for the buff terms, because move speed is multiplied by
// it.
void Unit::ResetSlow() {
    slowEffectList = {};
    slowMultiplier = 1;
}

// An index past the end is a bug of whoever raised it; the last level stands in for it in release builds.
size_t Unit::ActiveStatIndex() const {
    assert(!stats.empty() && "a unit always has a stat block once created");
    assert(currentActiveStat >= 0 && static_cast<size_t>(currentActiveStat) < stats.size() &&
           "currentActiveStat indexes stats");
    // A negative index is raised to 0 before the cast, since -1 as a size_t would be huge and pick
    // the last level. With 3 levels, -1 gives level 0 and 5 gives level 2.
    return std::min(static_cast<size_t>(std::max(currentActiveStat, 0)), stats.size() - 1);
}

const UnitStat& Unit::ActiveStat() const { return stats[ActiveStatIndex()]; }
UnitStat& Unit::ActiveStat() { return stats[ActiveStatIndex()]; }

// Units that are not towers get 0, which leaves every formula below unchanged, so callers need no
// test of their own.
float Unit::PerkTerm(float (*query)(int32_t)) const { return isTower ? query(prefabID) : 0.0f; }

float Unit::GetFullHP() const { return defaultHP * (1 + GetPerkMulHP()); }
float Unit::GetFullShield() const { return defaultShield * (1 + GetPerkMulShield()); }
float Unit::GetHPRegenRate() const { return HPRegenRate * (1 + GetPerkMulHPRegen()); }
float Unit::GetShieldRegenRate() const { return shieldRegenRate * (1 + GetPerkMulShieldRegen()); }
// A positive perk term shortens the stagger: 2 seconds with a term of 0.25 become 1.5.
float Unit::GetHPStaggerDuration() const { return HPStaggerDuration * (1 - GetPerkMulHPStagger()); }
float Unit::GetShieldStaggerDuration() const { return shieldStaggerDuration * (1 - GetPerkMulShieldStagger()); }

// The bonuses are summed before they multiply: 10 damage with 0.2 from buffs, 0.1 from abilities
// and 0.3 from perks gives 16, not the 17.16 of three separate factors. Penalties that add up to
// more than 1 would make the damage negative, so it stops at 0.
float Unit::GetDamageMin() const {
    return std::max(0.0f, ActiveStat().damageMin * (1 + damageBuffMul + dmgABMul + GetPerkMulDamage()));
}

// Uses the same factor as GetDamageMin, so a minimum that is not above the maximum in the stat
// block stays so here. A term added to one belongs in both.
float Unit::GetDamageMax() const {
    return std::max(0.0f, ActiveStat().damageMax * (1 + damageBuffMul + dmgABMul + GetPerkMulDamage()));
}

// Bonuses are subtracted, so a positive term means faster attacks: 2 seconds with 0.25 in total
// become 1.5. Once the terms reach 1 the product is zero or less, and kMinCooldown takes over.
float Unit::GetCooldown() const {
    return std::max(kMinCooldown, ActiveStat().cooldown * (1 - cooldownBuffMul - cdABMul - GetPerkMulCooldown()));
}

float Unit::GetRange() const {
    return std::max(0.0f, ActiveStat().range * (1 + rangeBuffMul + rangeABMul + GetPerkMulRange()));
}

// Buffs and perks do not move the inner limit, so they widen or narrow the band between it and
// GetRange.
float Unit::GetRangeMin() const { return ActiveStat().minRange; }
float Unit::GetAOERadius() const { return ActiveStat().aoeRadius * (1 + GetPerkMulAOERadius()); }
// Chances take their bonuses as plain additions: 0.8 with a buff of 0.1 and a perk of 0.05 gives
// 0.95. The sum is not clamped, so callers can get values outside 0 to 1.
float Unit::GetHit() const { return ActiveStat().hit + hitBuffMod + GetPerkModHit(); }
// Starts from the unit's own field, so unlike hit and crit it does not change with the level.
float Unit::GetDodge() const { return dodgeChance + dodgeBuffMod + GetPerkModDodge(); }
float Unit::GetCritChance() const { return ActiveStat().crit.chance + criticalBuffMod + GetPerkModCritChance(); }
// The perk term is added, not multiplied: a multiplier of 2 with a term of 0.5 gives 2.5.
float Unit::GetCritMultiplier() const { return ActiveStat().crit.dmgMultiplier + GetPerkModCritMul(); }
float Unit::GetShieldBreak() const { return ActiveStat().shieldBreak + GetPerkModShieldBreak(); }
float Unit::GetShieldPierce() const { return ActiveStat().shieldPierce + GetPerkModShieldPierce(); }
bool Unit::DamageShieldOnly() const { return ActiveStat().damageShieldOnly; }

// The level's effect is passed on by value, so perk bonuses land on a copy and do not pile up in
// the stat block from call to call. The next three work the same way.
Stun Unit::GetStun() const { return ModifyStunWithPerkBonus(ActiveStat().stun); }
Slow Unit::GetSlow() const { return ModifySlowWithPerkBonus(ActiveStat().slow); }
Dot Unit::GetDot() const { return ModifyDotWithPerkBonus(ActiveStat().dot); }
InstantKill Unit::GetInstantKill() const { return ModifyInstantKillWithPerkBonus(ActiveStat().instantKill); }

Stun Unit::ModifyStunWithPerkBonus(Stun stun) const {
    if (!isTower) return stun;
    return PerkManager::ModifyStunWithPerkBonus(stun.Clone(), prefabID, PerkManager::kTowerKind);
}

Slow Unit::ModifySlowWithPerkBonus(Slow slow) const {
    if (!isTower) return slow;
    return PerkManager::ModifySlowWithPerkBonus(slow.Clone(), prefabID, PerkManager::kTowerKind);
}

Dot Unit::ModifyDotWithPerkBonus(Dot dot) const {
    if (!isTower) return dot;
    return PerkManager::ModifyDotWithPerkBonus(dot.Clone(), prefabID, PerkManager::kTowerKind);
}

InstantKill Unit::ModifyInstantKillWithPerkBonus(InstantKill instantKill) const {
    if (!isTower) return instantKill;
    return PerkManager::ModifyInstantKillWithPerkBonus(instantKill.Clone(), prefabID, PerkManager::kTowerKind);
}

const std::vector<int32_t>& Unit::GetResourceGain() const { return ActiveStat().rscGain; }
// Gives access to the level's own buff, so a write changes that level for good. The reference
// stays with the level that was active at the call and dies if the stats list reallocates.
Buff& Unit::GetBuff() { return ActiveStat().buff; }
const Buff& Unit::GetBuff() const { return ActiveStat().buff; }

// Can still be empty when neither the level nor the fallback has a shoot object.
Ref<GameObject> Unit::GetShootObject() const {
    const UnitStat& stat = ActiveStat();
    return stat.shootObject ? stat.shootObject : localShootObject;
}

Ref<GameObject> Unit::GetEffectObject() const { return ActiveStat().effectObject; }
// Without a target point, others aim at the unit's own object.
Ref<GameObject> Unit::GetTargetT() const { return targetPoint ? targetPoint : thisT; }

// In the formulas above, a Mul result is a fraction, where 0.1 means ten percent, and a Mod result
// is added as it stands.
float Unit::GetPerkMulHP() const { return PerkTerm(PerkManager::GetTowerHP); }
float Unit::GetPerkMulHPRegen() const { return PerkTerm(PerkManager::GetTowerHPRegen); }
float Unit::GetPerkMulHPStagger() const { return PerkTerm(PerkManager::GetTowerHPStagger); }
float Unit::GetPerkMulShield() const { return PerkTerm(PerkManager::GetTowerShield); }
float Unit::GetPerkMulShieldRegen() const { return PerkTerm(PerkManager::GetTowerShieldRegen); }
float Unit::GetPerkMulShieldStagger() const { return PerkTerm(PerkManager::GetTowerShieldStagger); }
float Unit::GetPerkMulDamage() const { return PerkTerm(PerkManager::GetTowerDamage); }
float Unit::GetPerkMulCooldown() const { return PerkTerm(PerkManager::GetTowerCD); }
float Unit::GetPerkMulClipSize() const { return PerkTerm(PerkManager::GetTowerClipSize); }
float Unit::GetPerkMulReloadDuration() const { return PerkTerm(PerkManager::GetTowerReloadDuration); }
float Unit::GetPerkMulRange() const { return PerkTerm(PerkManager::GetTowerRange); }
float Unit::GetPerkMulAOERadius() const { return PerkTerm(PerkManager::GetTowerAOERadius); }
float Unit::GetPerkModHit() const { return PerkTerm(PerkManager::GetTowerHit); }
float Unit::GetPerkModDodge() const { return PerkTerm(PerkManager::GetTowerDodge); }
float Unit::GetPerkModCritChance() const { return PerkTerm(PerkManager::GetTowerCritChance); }
float Unit::GetPerkModCritMul() const { return PerkTerm(PerkManager::GetTowerCritMultiplier); }
float Unit::GetPerkModShieldBreak() const { return PerkTerm(PerkManager::GetTowerShieldBreakMultiplier); }
float Unit::GetPerkModShieldPierce() const { return PerkTerm(PerkManager::GetTowerShieldPierceMultiplier); }

glm::vec3 Unit::GetPosition() const { return GetTransform().GetPosition(); }

void Unit::SetPosition(glm::vec3 position) { GetTransform().SetPosition(position); }

// Measured in three dimensions, so a difference in height counts too.
float Unit::DistanceTo(glm::vec3 point) const { return glm::distance(GetPosition(), point); }

// Covers what content sets and leaves out the state of a life, such as HP and the buff terms,
// which Init sets.
void Unit::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    visitor.Field("prefabID", prefabID, FieldRange::AtLeast(-1));
    visitor.Field("unitName", unitName);
    visitor.Field("iconSprite", iconSprite);
    visitor.Field("useCustomDesp", useCustomDesp);
    visitor.Field("desp", desp);
    // Zero is refused here but allowed for the shield, as a unit may go without one.
    visitor.Field("defaultHP", defaultHP, FieldRange::AtLeast(0.001));
    visitor.Field("HPRegenRate", HPRegenRate, nonNegative);
    visitor.Field("HPStaggerDuration", HPStaggerDuration, nonNegative);
    visitor.Field("defaultShield", defaultShield, nonNegative);
    visitor.Field("shieldRegenRate", shieldRegenRate, nonNegative);
    visitor.Field("shieldStaggerDuration", shieldStaggerDuration, nonNegative);
    visitor.Field("damageType", damageType, nonNegative);
    visitor.Field("armorType", armorType, nonNegative);
    // Must follow the two type fields, because it tests their values at once: a type still at 0
    // here would get no check.
    RequireKnownTypes(visitor, damageType, armorType);
    visitor.Field("dodgeChance", dodgeChance, FieldRange::Between(0, 1));
    visitor.Field("immuneToCrit", immuneToCrit);
    visitor.Field("immuneToSlow", immuneToSlow);
    visitor.Field("immuneToStun", immuneToStun);
    visitor.Field("targetPoint", targetPoint);
    visitor.Field("hitThreshold", hitThreshold, nonNegative);
    visitor.Field("stats", stats);
    // Here and not in UnitStat: a perk's stats are bonuses, where a damage bonus only on the minimum is meant.
    const std::string upsideDown = UpsideDownDamage(stats);
    // An empty message is itself the sign that the levels are in order.
    visitor.Require(upsideDown.empty(), "stats", upsideDown);
    visitor.Field("localShootObject", localShootObject);
    visitor.Field("targetPriority", targetPriority);
    TurretFields(visitor);
    visitor.Field("destroyedEffObj", destroyedEffObj);
    visitor.Field("autoDestroyEff", autoDestroyEff);
    visitor.Field("destroyEffDuration", destroyEffDuration, nonNegative);
}

void Unit::TurretFields(FieldVisitor& visitor) {
    visitor.Field("turretObject", turretObject);
    visitor.Field("barrelObject", barrelObject);
    visitor.Field("shootPoints", shootPoints);
    visitor.Field("rotateTurretAimInXAxis", rotateTurretAimInXAxis);
    visitor.Field("delayBetweenShootPoint", delayBetweenShootPoint, FieldRange::AtLeast(0));
    visitor.Field("turretRotateSpeed", turretRotateSpeed, FieldRange::AtLeast(0));
    // Two directions are never more than 180 degrees apart, so a larger tolerance would add
    // nothing.
    visitor.Field("aimTolerance", aimTolerance, FieldRange::Between(0, 180));
    visitor.Field("directionalTargeting", directionalTargeting);
    // A full turn either way is accepted, so a direction can be written in two ways: -90 and 270
    // are the same.
    visitor.Field("dirScanAngle", dirScanAngle, FieldRange::Between(-360, 360));
    visitor.Field("dirScanFOV", dirScanFOV, FieldRange::Between(0, 360));
    visitor.Field("scanDirT", scanDirT);
}

}  // namespace citadel
