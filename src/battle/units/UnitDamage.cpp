#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/TextOverlay.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitAnimation.h"
#include "platform/engine/Time.h"

namespace citadel {

namespace {

const glm::vec4 kDamageColor{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kHealColor{0.0f, 1.0f, 0.4f, 1.0f};
const glm::vec3 kTextOverlayOffset{0.0f, 0.05f, 0.0f};
// Authored decimals such as 0.3 / 0.1 divide to just under a whole number; they still mean that many ticks.
constexpr float kTickTolerance = 1e-4f;

// A unit without an animation component plays nothing, and every timing asked of it is 0.
void PlayIfSet(const Ref<UnitAnimation>& animation, void (UnitAnimation::*hook)()) {
    if (UnitAnimation* target = animation.Get()) (target->*hook)();
}

float TimedIfSet(const Ref<UnitAnimation>& animation, float (UnitAnimation::*hook)()) {
    UnitAnimation* target = animation.Get();
    return target ? (target->*hook)() : 0.0f;
}

// Where attackers aim; the unit itself when the aim point is gone.
glm::vec3 AimPosition(const Unit& unit) {
    const GameObject* aim = unit.GetTargetT().Get();
    return aim ? aim->GetTransform().GetPosition() : unit.GetPosition();
}

bool SameSlow(const Slow& a, const Slow& b) {
    return a.effectID == b.effectID && a.duration == b.duration && a.slowMultiplier == b.slowMultiplier;
}

// A spawned effect removes itself after `duration` seconds, or stays when it does not remove itself.
void SpawnEffect(GameObject* effect, glm::vec3 position, glm::quat rotation, bool autoDestroy, float duration) {
    if (!effect) return;
    ObjectPoolManager::Spawn(effect, position, rotation, autoDestroy ? duration : -1.0f);
}

}  // namespace

void Unit::FixedUpdate() {
    Regenerate(Time::FixedDeltaTime());
    AimAtTarget();
}

// A support buff heals through stagger; the unit's own regeneration waits for the stagger to run out.
void Unit::Regenerate(float delta) {
    if (regenHPBuff != 0) HP = std::clamp(HP + regenHPBuff * delta, 0.0f, GetFullHP());
    if (HPRegenRate > 0 && currentHPStagger <= 0) HP = std::clamp(HP + GetHPRegenRate() * delta, 0.0f, GetFullHP());
    if (defaultShield > 0 && shieldRegenRate > 0 && currentShieldStagger <= 0)
        shield = std::clamp(shield + GetShieldRegenRate() * delta, 0.0f, GetFullShield());
    currentHPStagger -= delta;
    currentShieldStagger -= delta;
}

void Unit::ApplyEffect(AttackInstance attInstance) {
    if (destroyed || attInstance.missed) return;
    shield -= attInstance.damageShield;
    HP -= attInstance.damageHP;
    ShowNumber(attInstance.damage, kDamageColor);
    PlayAnimHit();
    Citadel::OnUnitDamaged(*this);
    currentHPStagger = GetHPStaggerDuration();
    currentShieldStagger = GetShieldStaggerDuration();
    if (attInstance.destroy || HP <= 0) {
        Destroyed(0);
        return;
    }
    if (attInstance.breakShield) {
        defaultShield = 0;
        shield = 0;
    }
    if (attInstance.stunned) ApplyStun(attInstance.stun.duration);
    if (attInstance.slowed) ApplySlow(attInstance.slow);
    if (attInstance.dotted) ApplyDot(attInstance.dot);
}

void Unit::ApplyDamage(float dmg) {
    if (destroyed) return;
    DamageHP(dmg);
    if (HP <= 0) Destroyed(0);
}

// Perks shorten the stagger of hits only; direct damage staggers for the raw durations.
void Unit::DamageHP(float dmg) {
    HP -= dmg;
    ShowNumber(dmg, kDamageColor);
    Citadel::OnUnitDamaged(*this);
    PlayAnimHit();
    currentHPStagger = HPStaggerDuration;
    currentShieldStagger = shieldStaggerDuration;
}

void Unit::RestoreHP(float value) {
    ShowNumber(value, kHealColor);
    HP = std::clamp(HP + value, 0.0f, GetFullHP());
}

void Unit::ShowNumber(float value, glm::vec4 color) {
    TextOverlay(GetTextOverlayPos(), fmt::format("{:.0f}", value), color);
}

glm::vec3 Unit::GetTextOverlayPos() const { return AimPosition(*this) + kTextOverlayOffset; }

// A new stun replaces what is left of the one in force, even when it is shorter.
void Unit::ApplyStun(float duration) {
    stunDuration = duration;
    if (!stunned) StartRoutine(StunRoutine());
}

Routine Unit::StunRoutine() {
    stunned = true;
    while (stunDuration > 0) {
        co_await NextFrame();
        stunDuration -= Time::DeltaTime();
    }
    stunned = false;
}

void Unit::ApplySlow(Slow slow) { StartRoutine(SlowRoutine(slow)); }

Routine Unit::SlowRoutine(Slow slow) {
    slowEffectList.push_back(slow);
    ResetSlowMultiplier();
    co_await Seconds(slow.duration);
    const auto entry =
        std::find_if(slowEffectList.begin(), slowEffectList.end(), [&](const Slow& s) { return SameSlow(s, slow); });
    if (entry != slowEffectList.end()) slowEffectList.erase(entry);
    ResetSlowMultiplier();
}

// Slows do not add up: the strongest in force applies.
void Unit::ResetSlowMultiplier() {
    slowMultiplier = 1;
    for (const Slow& slow : slowEffectList) slowMultiplier = std::min(slowMultiplier, slow.slowMultiplier);
    slowMultiplier = std::max(slowMultiplier, 0.0f);
}

// Content refuses such intervals when it loads; code that builds a dot by hand is refused here, as the tick count
// would be meaningless.
void Unit::ApplyDot(Dot dot) {
    if (!(dot.interval > 0)) {
        spdlog::error("Unit \"{}\": damage over time with interval {} refused; it needs an interval above 0", unitName,
                      dot.interval);
        return;
    }
    StartRoutine(DotRoutine(dot));
}

// Every application ticks on its own: damage over time stacks and never refreshes.
Routine Unit::DotRoutine(Dot dot) {
    const int ticks = static_cast<int>(std::floor(dot.duration / dot.interval + kTickTolerance));
    for (int i = 0; i < ticks; ++i) {
        co_await Seconds(dot.interval);
        if (destroyed) co_return;
        DamageHP(dot.value);
        if (HP <= 0) {
            Destroyed(0);
            co_return;
        }
    }
}

void Unit::Destroyed(float delay) {
    destroyed = true;
    SpawnDestroyedEffect();
    if (supportRoutineRunning) UnbuffAll();
    ObjectPoolManager::Unspawn(thisObj.Get(), delay);
}

void Unit::SpawnDestroyedEffect() {
    SpawnEffect(destroyedEffObj.Get(), AimPosition(*this), GetTransform().GetRotation(), autoDestroyEff,
                destroyEffDuration);
}

void Unit::SpawnEffectObject() {
    const UnitStat& stat = ActiveStat();
    SpawnEffect(stat.effectObject.Get(), GetPosition(), GetTransform().GetRotation(), stat.autoDestroyEffect,
                stat.effectDuration);
}

void Unit::SetUnitAnimation(UnitAnimation* uAnim) { uAnimation = uAnim; }
void Unit::PlayAnimMove(float speed) {
    if (UnitAnimation* animation = uAnimation.Get()) animation->PlayMove(speed);
}
void Unit::PlayAnimSpawn() { PlayIfSet(uAnimation, &UnitAnimation::PlaySpawn); }
void Unit::PlayAnimHit() { PlayIfSet(uAnimation, &UnitAnimation::PlayHit); }
void Unit::PlayAnimConstruct() { PlayIfSet(uAnimation, &UnitAnimation::PlayConstruct); }
void Unit::PlayAnimDeconstruct() { PlayIfSet(uAnimation, &UnitAnimation::PlayDeconstruct); }
float Unit::PlayAnimDestroyed() { return TimedIfSet(uAnimation, &UnitAnimation::PlayDestroyed); }
float Unit::PlayAnimDestination() { return TimedIfSet(uAnimation, &UnitAnimation::PlayDestination); }
// The turret's facing picks the attack animation.
float Unit::PlayAnimAttack() {
    return TimedIfSet(uAnimation, Tleft ? &UnitAnimation::PlayAttack : &UnitAnimation::PlayAttack2);
}

}  // namespace citadel
