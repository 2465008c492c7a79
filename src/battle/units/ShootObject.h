#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "battle/units/AttackInstance.h"
#include "battle/units/ShootObjectType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

class LineRenderer;
class TrailRenderer;
class Unit;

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
    float maxShootAngle = 30;  // degrees
    float maxShootRange = 0.5f;
    float hitThreshold = 0.15f;
    float shootAngleY = 20;  // degrees
    float missileSpeedModifier = 1;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;

    void Shoot(AttackInstance attInst, Ref<GameObject> sp);
    void ShootFPS(AttackInstance attInst, Ref<GameObject> sp);
    void Hit();
    void FPSHit(Unit* hitUnit, glm::vec3 hitPoint);
    void ShootEffect();
    void HitEffect(glm::vec3 tgtPos);
    void DestroyEffect(glm::vec3 tgtPos);
    // The pitch aid of turret aiming: projectiles and missiles give their own, every other kind 1 and 0.
    float GetMaxShootRange() const;
    float GetMaxShootAngle() const;
};

}  // namespace citadel
