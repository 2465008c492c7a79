#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "battle/units/AttackInstance.h"
#include "battle/units/Buff.h"
#include "battle/units/Dot.h"
#include "battle/units/InstantKill.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "battle/units/TargetPriority.h"
#include "battle/units/UnitStat.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

class UnitAnimation;

// What towers and creeps have in common: hit points and shield, the stat block of every level, the turret and
// targeting set-up, status effects and the buffs received, and the effective-stat getters that fold perk terms,
// support buffs and ability buffs into the block in force.
//
// Other code finds a unit through its collider's object and must test `IsDestroyed()` before acting on it: a
// destroyed unit keeps its object (and collider) until the pool takes it back.
//
// Transforms are named through their objects (`Ref<GameObject>`): a transform lives exactly as long as its object,
// and only objects have handles. Templates (shoot objects, effects) are objects too; a shoot object's template is
// the object carrying its component. Sprites are names.
class Unit : public Component {
    CITADEL_COMPONENT(Unit)
public:
    using _TargetPriority = citadel::_TargetPriority;

    // `Fields` declares which of these are authored per template; the others are run-time state.
    int32_t prefabID = -1;    // id of the template in its database; the key of every perk query
    int32_t instanceID = -1;  // assigned by the tower or creep initialisation
    std::string unitName = "unit";
    std::string iconSprite;
    bool useCustomDesp = false;
    std::string desp;

    int32_t damageType = 0;  // index into the damage table
    int32_t armorType = 0;
    float dodgeChance = 0;
    bool immuneToCrit = false;
    bool immuneToSlow = false;
    bool immuneToStun = false;

    Ref<GameObject> targetPoint;  // where attackers aim; the unit itself when unset
    float hitThreshold = 0.25f;   // distance from the aim point at which a projectile has arrived

    std::vector<UnitStat> stats;       // one block per level, index 0 the base level; never empty once created
    int32_t currentActiveStat = 0;     // the block in force
    Ref<GameObject> localShootObject;  // fired by blocks that name none

    _TargetPriority targetPriority = _TargetPriority::Random;
    Ref<GameObject> barrelObject;              // pitches towards the target
    std::vector<Ref<GameObject>> shootPoints;  // fired in list order
    bool rotateTurretAimInXAxis = true;
    float delayBetweenShootPoint = 0;  // seconds
    float aimTolerance = 5;            // degrees
    bool targetInLOS = false;          // the turret is aimed at the target

    bool directionalTargeting = false;
    float dirScanAngle = 0;                        // degrees about the vertical axis, relative to the unit
    float dirScanFOV = 60;                         // full opening angle in degrees
    glm::vec3 dirScanV{0.0f};                      // reserved
    glm::quat dirScanRot{0.0f, 0.0f, 0.0f, 0.0f};  // world rotation of the cone's axis, set by each scan
    uint32_t maskTarget = 0;                       // layers searched for targets; set by the tower or creep
    Ref<GameObject> scanDirT;                      // optional indicator turned to the cone's axis

    std::vector<Slow> slowEffectList;
    std::vector<citadel::Buff> buffEffect;  // reserved

    Ref<GameObject> destroyedEffObj;  // spawned where the unit is destroyed
    bool autoDestroyEff = true;
    float destroyEffDuration = 1;  // seconds

    Ref<GameObject> thisObj;  // the unit's own object, cached when created
    Ref<GameObject> thisT;    // the same object, standing for its transform

    bool turretOnCooldown = false;      // an attack cycle is in progress
    double cycleDeadline = -1;          // game time the last attack cycle was due to end; -1: none yet
    std::vector<Ref<Unit>> buffedUnit;  // units this support unit buffs
    citadel::Buff handedBuff;           // the record they hold from it: an upgrade changes `GetBuff()`'s
    bool supportRoutineRunning = false;
    std::vector<citadel::Buff> activeBuffList;  // buffs received from support units

    // Ability buffs.
    float dmgABMul = 0;
    float rangeABMul = 0;
    float cdABMul = 0;

    Ref<UnitAnimation> uAnimation;  // set by the animation component itself
    bool Tleft = false;             // the turret faces left: picks which attack animation plays

    // What every step of a unit reads (its regeneration and aim, and a creep's walk after them) lies together at
    // the end, where a creep's walk state follows, and the engine's pass fetches it ahead (`SetStepFields`):
    // spread over the object, it cost a step many cache lines.

    // Support-buff block: always cleared together (`ClearBuffStats`).
    float damageBuffMul = 0;
    float cooldownBuffMul = 0;
    float rangeBuffMul = 0;
    float criticalBuffMod = 0;
    float hitBuffMod = 0;
    float dodgeBuffMod = 0;
    float regenHPBuff = 0;  // hit points per second

    bool isCreep = false;  // set by the creep
    bool isTower = false;  // set by the tower; switches the perk terms on

    float defaultHP = 10;
    float HP = 10;
    float HPRegenRate = 0;         // per second
    float HPStaggerDuration = 10;  // seconds after a hit without hit-point regeneration
    float currentHPStagger = 0;    // seconds left; may run negative
    float defaultShield = 0;       // 0: no shield
    float shield = 0;
    float shieldRegenRate = 1;        // per second
    float shieldStaggerDuration = 1;  // seconds after a hit without shield regeneration
    float currentShieldStagger = 0;   // seconds left; may run negative

    Ref<Unit> target;
    bool destroyed = false;
    bool stunned = false;
    float stunDuration = 0;        // seconds left
    float slowMultiplier = 1;      // on move speed; 1: not slowed
    Ref<GameObject> turretObject;  // turns towards the target; none: the unit does not turn
    float turretRotateSpeed = 25;

    Unit();

    // Creation: caches the own object, makes it the only shoot point when none is authored, clears the buffs and
    // takes the first shoot object among the levels as the fallback unless the template names one. A template
    // without levels gets one default level and an error line.
    void Awake() override;
    // Takes the own object again: a unit back from the pool begins a new life, which empties the handles of
    // the last one, these caches included.
    void OnEnable() override;

    // Called by the tower or creep each time the unit enters play, the first time and after every return from
    // the pool: full hit points and shield, no stagger, stun, slow or buffs, and nothing left of a previous life's
    // target, attack cycle or ability buffs.
    void Init();

    // Moves the target priority by `i`, wrapping past either end.
    virtual void IterateTargetPriority(int i = 1);
    // Points the scan cone `angle` degrees about the vertical axis; an idle turret turns to it at once.
    virtual void ChangeScanAngle(int angle);
    // Marks the unit destroyed, shows its destruction effect, unbuffs the units it supports and returns its object
    // to the pool after `delay` seconds. Towers and creeps add their own removal.
    virtual void Destroyed(float delay = 0);
    // How far a creep still has to go; 0 for anything that does not walk.
    virtual float GetDistFromDestination() { return 0; }
    // How fast the unit walks now; 0 for anything that does not walk.
    virtual float GetMoveSpeed() const { return 0; }
    virtual bool IsInConstruction() { return false; }

    // A new empty buff list and the support-buff block cleared.
    void ResetBuff();
    void ClearBuffStats();
    // A new empty slow list and no slow.
    void ResetSlow();

    // --- Targeting and the attack cycle (UnitTargeting.cpp) ---
    void ScanForTarget();
    Routine ScanForTargetRoutine();
    Routine TurretRoutine();
    static constexpr float kMinCooldown = 0.05f;  // seconds; however large the reductions
    // Fills the pools of what `units` units like this one fire, for each level: as many shots as stay in play at
    // once when every shoot point fires once a cooldown, and their shoot, hit and kill effects for as long as each
    // shows, and room for their attack cycles. Pools filled at load spare a battle the copying of templates, however
    // many towers fire at once.
    void PrepareShotPools(int units) const;
    // The aim of each physics step, after regeneration: turns the turret (and pitches the barrel) towards the
    // target and sets `targetInLOS` once within `aimTolerance`; an idle creep's turret drifts back to rest.
    void AimAtTarget();
    // The pitch aid of the shoot object in force: range 1 and angle 0 without one.
    float GetSOMaxRange() const;
    float GetSOMaxAngle() const;
    void SetFlip(bool _left) { Tleft = _left; }

private:
    Routine AttackCycle();

public:
    // --- Hits, damage, status effects and destruction (UnitDamage.cpp) ---
    // Regeneration and stagger, before anything else of the physics step.
    void FixedUpdate() override;
    // Applies a resolved attack as resolved, even if the target's shield changed since.
    void ApplyEffect(AttackInstance attInstance);
    // Direct damage that can kill; ignores shield, dodge, armor and immunities.
    void ApplyDamage(float dmg);
    void DamageHP(float dmg);
    void RestoreHP(float value);
    void ApplyStun(float duration);
    void ApplySlow(Slow slow);
    void ApplyDot(Dot dot);
    void ResetSlowMultiplier();
    void SpawnEffectObject();
    glm::vec3 GetTextOverlayPos() const;
    void SetUnitAnimation(UnitAnimation* uAnim);
    void PlayAnimMove(float speed);
    void PlayAnimSpawn();
    void PlayAnimHit();
    void PlayAnimConstruct();
    void PlayAnimDeconstruct();
    float PlayAnimDestroyed();
    float PlayAnimDestination();
    float PlayAnimAttack();

private:
    void Regenerate(float delta);
    Routine StunRoutine();
    Routine SlowRoutine(Slow slow);
    Routine DotRoutine(Dot dot);
    void SpawnDestroyedEffect();
    void ShowNumber(float value, glm::vec4 color);

public:
    // --- Support and ability buffs (UnitBuffs.cpp) ---
    // Run once per life in play by a support unit: every 0.1 s it hands the buff of its block in force to the
    // live units of `maskTarget` in range (itself included) and takes it back from those that left.
    Routine SupportRoutine();
    // The support's visual pulse: its level's effect once per cooldown, held while stunned or in construction.
    Routine SupportEffectRoutine();
    // A record is held at most once and told apart by its identity, not its values (`Buff::IsSameRecord`).
    void Buff(citadel::Buff buff);
    void UnBuff(citadel::Buff buff);
    // Takes this support's buff back from every unit it buffs; the list itself stays as it is.
    void UnbuffAll();
    // Per kind, the strongest buff held, never below 0; a support unit takes no range from others.
    void UpdateBuffStat();
    // Each call raises its multiplier by `value` for `duration` seconds of game time; overlapping calls add up.
    void ABBuffDamage(float value, float duration);
    void ABBuffRange(float value, float duration);
    void ABBuffCooldown(float value, float duration);

    float GetFullHP() const;
    float GetFullShield() const;
    float GetHPRegenRate() const;
    float GetShieldRegenRate() const;
    float GetHPStaggerDuration() const;
    float GetShieldStaggerDuration() const;
    float GetDamageMin() const;
    float GetDamageMax() const;
    float GetCooldown() const;  // never below 0.05 seconds
    float GetRange() const;
    float GetRangeMin() const;
    float GetAOERadius() const;
    // Chances are not clamped here; the attack resolution clamps the hit chance.
    float GetHit() const;
    float GetDodge() const;
    float GetCritChance() const;
    float GetCritMultiplier() const;
    float GetShieldBreak() const;
    float GetShieldPierce() const;
    bool DamageShieldOnly() const;

    // A creep's are its block's records; a tower's are fresh copies with the perk bonus, so changing one never
    // changes the block.
    Stun GetStun() const;
    Slow GetSlow() const;
    Dot GetDot() const;
    InstantKill GetInstantKill() const;
    Stun ModifyStunWithPerkBonus(Stun stun) const;
    Slow ModifySlowWithPerkBonus(Slow slow) const;
    Dot ModifyDotWithPerkBonus(Dot dot) const;
    InstantKill ModifyInstantKillWithPerkBonus(InstantKill instantKill) const;

    const std::vector<int32_t>& GetResourceGain() const;
    // The block's own record: support buffs are told apart by it.
    citadel::Buff& GetBuff();
    const citadel::Buff& GetBuff() const;
    Ref<GameObject> GetShootObject() const;
    Ref<GameObject> GetEffectObject() const;
    int GetShootPointCount() const { return static_cast<int>(shootPoints.size()); }
    UnitStat& GetBaseStats() { return stats.front(); }
    const UnitStat& GetBaseStats() const { return stats.front(); }
    uint32_t GetTargetMask() const { return maskTarget; }
    const std::string& GetDespGeneral() const { return desp; }
    // The aim point, or the unit itself.
    Ref<GameObject> GetTargetT() const;

    bool IsCreep() const { return isCreep; }
    bool IsTower() const { return isTower; }
    bool IsDestroyed() const { return destroyed; }

    // The raw perk terms; 0 for anything but a tower.
    float GetPerkMulHP() const;
    float GetPerkMulHPRegen() const;
    float GetPerkMulHPStagger() const;
    float GetPerkMulShield() const;
    float GetPerkMulShieldRegen() const;
    float GetPerkMulShieldStagger() const;
    float GetPerkMulDamage() const;
    float GetPerkMulCooldown() const;
    float GetPerkMulClipSize() const;
    float GetPerkMulReloadDuration() const;
    float GetPerkMulRange() const;
    float GetPerkMulAOERadius() const;
    float GetPerkModHit() const;
    float GetPerkModDodge() const;
    float GetPerkModCritChance() const;
    float GetPerkModCritMul() const;
    float GetPerkModShieldBreak() const;
    float GetPerkModShieldPierce() const;

    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    float DistanceTo(glm::vec3 point) const;

    void Fields(FieldVisitor& visitor) override;

protected:
    // The block in force.
    const UnitStat& ActiveStat() const;
    UnitStat& ActiveStat();

private:
    size_t ActiveStatIndex() const;
    // A tower's perk term from `query`; a creep sharing a tower's template id gets none.
    float PerkTerm(float (*query)(int32_t)) const;
    void TurretFields(FieldVisitor& visitor);
    void CacheOwnObject();
    void EnsureStats();
    void TakeFirstShootObject();
};

}  // namespace citadel
