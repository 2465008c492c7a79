#pragma once

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/units/AttackInstance.h"
#include "battle/units/ShootObjectType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Collider;
class LineRenderer;
class TrailRenderer;
class Unit;
struct RaycastHit;

// The visible carrier of an attack: a projectile flying an arc, a missile swerving before it homes in, a beam
// from the muzzle to the target or an instant effect. Spawned from the pool per shoot point with the attack
// already resolved; on arrival it applies the attack and returns to the pool. The first-person kinds find what
// they hit themselves and resolve the attack at impact.
class ShootObject : public Component {
    CITADEL_COMPONENT(ShootObject)
public:
    _ShootObjectType type = _ShootObjectType::Projectile;
    float speed = 5;             // units per second (projectiles, missiles)
    float beamDuration = 0.5f;   // seconds
    Ref<GameObject> shootPoint;  // the muzzle it was fired from
    bool hit = false;
    bool autoSearchLineRenderer = true;
    std::vector<Ref<LineRenderer>> lineList;
    std::vector<Ref<TrailRenderer>> trailList;
    Ref<GameObject> shootEffect;
    bool destroyShootEffect = true;
    float destroyShootDuration = 1.5f;
    Ref<GameObject> hitEffect;
    bool destroyHitEffect = true;
    float destroyHitDuration = 1.5f;
    Ref<GameObject> destroyEffect;
    bool destroyDestroyEffect = true;
    float destroyDestroyDuration = 1.5f;
    AttackInstance attInstance;
    Ref<GameObject> thisObj;
    Ref<GameObject> thisT;
    float hitRadius = 0.1f;
    Ref<Unit> target;
    glm::vec3 targetPos{0.0f};
    // The source's splash as it fired: a tower sold or upgraded while the shot flies does not change it.
    float splashRadius = 0;
    uint32_t splashMask = 0;
    float maxShootAngle = 30;  // degrees
    float maxShootRange = 0.5f;
    float hitThreshold = 0.15f;
    float shootAngleY = 20;  // degrees
    float missileSpeedModifier = 1;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    // Takes the own object again for each use from the pool, whose new life empties the last one's handles.
    void OnEnable() override;
    // Only first-person projectiles react to contacts.
    void OnTriggerEnter(Collider& other) override;

    void Shoot(AttackInstance attInst, Ref<GameObject> sp);
    void ShootFPS(AttackInstance attInst, Ref<GameObject> sp);
    void Hit();
    void FPSHit(Unit* hitUnit, glm::vec3 hitPoint);
    void ShootEffect();
    void HitEffect(glm::vec3 tgtPos);
    void DestroyEffect(glm::vec3 tgtPos);
    // The longest this object stays in play when fired at a target `range` away: the flight of a projectile along
    // its arc, of a missile out along its swerve and back, a beam's time or an effect's delay (0 for the kinds
    // the player's first-person gun fires).
    float LongestFlight(float range) const;
    // Fills the pools of the shoot, hit and kill effects for `inPlay(seconds)` copies each, where `seconds` is how
    // long the effect shows.
    void PrepareEffectPools(const std::function<int(float seconds)>& inPlay) const;
    // The pitch aid of turret aiming: projectiles and missiles give their own, every other kind 1 and 0.
    float GetMaxShootRange() const;
    float GetMaxShootAngle() const;

private:
    void CacheOwnObject();
    void CollectRenderers();
    void EnsureTriggerSphere();
    void TakeShootPoint(Ref<GameObject> sp);
    void StartUnitShot();
    void StartFPSShot(Ref<GameObject> sp);
    void ReturnToPool();
    // The target while it is in play: not destroyed as an object and not parked in the pool.
    Unit* LiveTarget() const;
    void RefreshTargetPos();
    void DeliverToTarget();
    void DeliverSplash();
    void FPSSplash(float radius, glm::vec3 hitPoint);
    // A sphere cast of `hitRadius` along the facing, past everything but shoot objects.
    bool CastForward(float maxDistance, RaycastHit& found) const;
    void FPSCastHit(const RaycastHit& found);
    void DrawBeam(glm::vec3 muzzle);
    void SetFPSBeamLength(float length);
    float LaunchProjectile(float distance);
    void SteerProjectile(float flightTime, float initialPitch, float referenceHeight, float totalDistance);
    void SteerMissile(glm::quat& wanted, float elapsed, float adjustedTime, float turnRate);
    // Moves along the facing by `step` (never past `targetPos`) and tells whether it has arrived.
    bool Advance(float step);

    Routine ProjectileRoutine();
    Routine MissileRoutine();
    Routine MissileSpeedRoutine();
    Routine BeamRoutine();
    Routine EffectRoutine();
    Routine FPSProjectileRoutine();
    Routine FPSBeamRoutine(Ref<GameObject> sp);
    Routine FPSEffectRoutine();
};

}  // namespace citadel
