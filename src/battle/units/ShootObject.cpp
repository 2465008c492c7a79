#include "battle/units/ShootObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/Unit.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "platform/engine/TrailRenderer.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ShootObject);

namespace {

constexpr float kMinHitThreshold = 0.1f;
constexpr float kDefaultTriggerRadius = 0.15f;
constexpr int kEffectPoolSize = 2;
constexpr size_t kFlightRoutines = 2;
constexpr float kProjectileHomingAfter = 3.5f;  // seconds of flight before a projectile gives up its arc
constexpr float kMissileSpeedUp = 1;            // seconds a missile takes to reach its full speed
constexpr float kEffectDelay = 0.125f;
constexpr float kFPSProjectileLifetime = 5;
constexpr float kFPSEffectCastDelay = 0.05f;
constexpr float kFPSEffectLinger = 0.1f;
constexpr float kFPSBeamMissLength = 9999;
constexpr float kMinTurnRate = 4;
constexpr float kMaxTurnRate = 10;
constexpr float kHalfPi = 1.57079632679f;

bool IsAt(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; }

// Pitch (positive: nose down) and yaw of a direction in degrees, as `EulerDegrees` takes them.
float PitchOf(glm::vec3 direction) {
    const glm::vec3 unit = glm::normalize(direction);
    return -glm::degrees(std::asin(std::clamp(unit.y, -1.0f, 1.0f)));
}

float YawOf(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// Built from pitch and yaw, so that it has no roll, like the rotations `Transform::LookAt` makes.
glm::quat LookRotation(glm::vec3 direction) { return EulerDegrees(PitchOf(direction), YawOf(direction), 0); }

Unit* UnitOf(const Collider* collider) { return collider ? collider->GetGameObject().GetComponent<Unit>() : nullptr; }

// First-person casts pass through every shoot object, the carriers of the same volley included.
LayerMask FPSCastMask() { return {LayerMask::All().bits & ~LayerMask::Of(Citadel::GetLayerShootObject()).bits}; }

LayerMask CreepMask() { return LayerMask::Of(Citadel::GetLayerCreep()) | LayerMask::Of(Citadel::GetLayerCreepF()); }

// The units hit by a splash, each once even when several of its colliders overlap, in the order found, into a
// list the caller keeps. Handles, as applying one hit can destroy units met before.
void UnitsOverlapping(glm::vec3 center, float radius, LayerMask mask, std::vector<Ref<Unit>>& units) {
    static std::vector<Collider*> colliders;  // read out before any hit lands
    Physics::OverlapSphere(center, radius, mask, colliders);
    units.clear();
    Engine::Current().GetPhysicsWorld().KeepRoomForEveryCollider(units);
    for (Collider* collider : colliders) {
        Unit* unit = UnitOf(collider);
        if (!unit || unit->IsDestroyed()) continue;
        if (std::find(units.begin(), units.end(), unit) == units.end()) units.emplace_back(unit);
    }
}

bool IsArcKind(_ShootObjectType type) {
    return type == _ShootObjectType::Projectile || type == _ShootObjectType::Missile;
}

void SpawnEffect(const Ref<GameObject>& effect, glm::vec3 pos, glm::quat rot, bool removes, float duration) {
    if (GameObject* obj = effect.Get()) ObjectPoolManager::Spawn(obj, pos, rot, removes ? duration : -1);
}

}  // namespace

void ShootObject::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    // "type" names the component itself in content files.
    visitor.Field("shootObjectType", type);
    visitor.Field("speed", speed, FieldRange::AtLeast(0.001));
    visitor.Field("beamDuration", beamDuration, nonNegative);
    visitor.Field("autoSearchLineRenderer", autoSearchLineRenderer);
    visitor.Field("lineList", lineList);
    visitor.Field("trailList", trailList);
    visitor.Field("shootEffect", shootEffect);
    visitor.Field("destroyShootEffect", destroyShootEffect);
    visitor.Field("destroyShootDuration", destroyShootDuration, nonNegative);
    visitor.Field("hitEffect", hitEffect);
    visitor.Field("destroyHitEffect", destroyHitEffect);
    visitor.Field("destroyHitDuration", destroyHitDuration, nonNegative);
    visitor.Field("destroyEffect", destroyEffect);
    visitor.Field("destroyDestroyEffect", destroyDestroyEffect);
    visitor.Field("destroyDestroyDuration", destroyDestroyDuration, nonNegative);
    visitor.Field("hitRadius", hitRadius, nonNegative);
    visitor.Field("maxShootAngle", maxShootAngle, FieldRange::Between(0, 90));
    visitor.Field("maxShootRange", maxShootRange, FieldRange::AtLeast(0.001));
    visitor.Field("shootAngleY", shootAngleY, FieldRange::Between(0, 180));
}

void ShootObject::Awake() {
    CacheOwnObject();
    // A flight runs at most two routines at once (a missile's speed beside its steering): room for them is taken
    // when the pool is filled, not at the first shot of each copy.
    ReserveRoutines(kFlightRoutines);
    GetGameObject().layer = Citadel::GetLayerShootObject();
    CollectRenderers();
    if (type == _ShootObjectType::FPSProjectile) EnsureTriggerSphere();
    for (const Ref<GameObject>* effect : {&shootEffect, &hitEffect, &destroyEffect})
        if (GameObject* obj = effect->Get()) ObjectPoolManager::New(obj, kEffectPoolSize);
}

void ShootObject::OnEnable() { CacheOwnObject(); }

void ShootObject::CacheOwnObject() {
    thisObj = &GetGameObject();
    thisT = &GetGameObject();
}

// Authored entries stay; the search adds only what is not listed yet.
void ShootObject::CollectRenderers() {
    auto addMissing = [](auto& list, const auto& found) {
        for (auto* renderer : found)
            if (std::find(list.begin(), list.end(), renderer) == list.end()) list.emplace_back(renderer);
    };
    if (autoSearchLineRenderer) addMissing(lineList, GetGameObject().GetComponentsInChildren<LineRenderer>(true));
    addMissing(trailList, GetGameObject().GetComponentsInChildren<TrailRenderer>(true));
}

void ShootObject::EnsureTriggerSphere() {
    SphereCollider* sphere = GetComponent<SphereCollider>();
    if (!sphere) {
        auto added = std::make_unique<SphereCollider>();
        added->radius = kDefaultTriggerRadius;
        added->isTrigger = true;
        sphere = static_cast<SphereCollider*>(&GetGameObject().AddComponent(std::move(added)));
    } else if (!sphere->isTrigger) {
        sphere->isTrigger = true;  // contacts are what end its flight
        sphere->ShapeChanged();
    }
    hitRadius = sphere->radius;
}

void ShootObject::Shoot(AttackInstance attInst, Ref<GameObject> sp) {
    Unit* tgt = attInst.tgtUnit.Get();
    if (!tgt || !tgt->GetGameObject().IsActive() || !tgt->GetTargetT()) {
        ReturnToPool();
        return;
    }
    attInstance = std::move(attInst);
    const Unit* source = attInstance.srcUnit.Get();
    splashRadius = source ? source->GetAOERadius() : 0;
    splashMask = source ? source->GetTargetMask() : 0;
    target = tgt;
    targetPos = tgt->GetTargetT()->GetTransform().GetPosition();
    hitThreshold = std::max(kMinHitThreshold, tgt->hitThreshold);
    TakeShootPoint(std::move(sp));
    ShootEffect();
    hit = false;
    StartUnitShot();
}

void ShootObject::TakeShootPoint(Ref<GameObject> sp) {
    shootPoint = std::move(sp);
    if (GameObject* muzzle = shootPoint.Get()) GetTransform().SetRotation(muzzle->GetTransform().GetRotation());
}

void ShootObject::StartUnitShot() {
    switch (type) {
        case _ShootObjectType::Projectile:
            StartRoutine(ProjectileRoutine());
            break;
        case _ShootObjectType::Missile:
            StartRoutine(MissileRoutine());
            break;
        case _ShootObjectType::Beam:
            StartRoutine(BeamRoutine());
            break;
        case _ShootObjectType::Effect:
            StartRoutine(EffectRoutine());
            break;
        default:
            break;  // first-person kinds are started with ShootFPS
    }
}

void ShootObject::ShootFPS(AttackInstance attInst, Ref<GameObject> sp) {
    TakeShootPoint(sp);
    ShootEffect();
    hit = false;
    attInstance = std::move(attInst);
    StartFPSShot(std::move(sp));
}

void ShootObject::StartFPSShot(Ref<GameObject> sp) {
    switch (type) {
        case _ShootObjectType::FPSProjectile:
            StartRoutine(FPSProjectileRoutine());
            break;
        case _ShootObjectType::FPSBeam:
            StartRoutine(FPSBeamRoutine(std::move(sp)));
            break;
        case _ShootObjectType::FPSEffect:
            StartRoutine(FPSEffectRoutine());
            break;
        default:
            break;  // unit kinds are started with Shoot
    }
}

void ShootObject::ReturnToPool() { ObjectPoolManager::Unspawn(&GetGameObject()); }

Unit* ShootObject::LiveTarget() const {
    Unit* unit = target.Get();
    return unit && unit->GetGameObject().IsActive() ? unit : nullptr;
}

void ShootObject::RefreshTargetPos() {
    const Unit* unit = LiveTarget();
    if (!unit) return;
    if (GameObject* aim = unit->GetTargetT().Get()) targetPos = aim->GetTransform().GetPosition();
}

bool ShootObject::Advance(float step) {
    Transform& transform = GetTransform();
    const float distance = glm::distance(transform.GetPosition(), targetPos);
    transform.SetPosition(transform.GetPosition() + transform.Forward() * std::min(step, distance));
    return glm::distance(transform.GetPosition(), targetPos) < hitThreshold;
}

Routine ShootObject::ProjectileRoutine() {
    const double launchTime = Time::GameTime();
    Transform& transform = GetTransform();
    const float totalDistance = glm::distance(transform.GetPosition(), targetPos);
    const float initialPitch = LaunchProjectile(totalDistance);
    const float referenceHeight = std::min(targetPos.y, transform.GetPosition().y);
    while (!hit) {
        RefreshTargetPos();
        if (glm::distance(transform.GetPosition(), targetPos) < hitThreshold) break;
        SteerProjectile(static_cast<float>(Time::GameTime() - launchTime), initialPitch, referenceHeight,
                        totalDistance);
        if (Advance(speed * Time::DeltaTime())) break;
        co_await FixedStep();
    }
    if (!hit) Hit();
}

// Looks at the target with the nose raised by the share of the full elevation that the distance calls for;
// returns the launch pitch.
float ShootObject::LaunchProjectile(float distance) {
    Transform& transform = GetTransform();
    const glm::vec3 toTarget = targetPos - transform.GetPosition();
    if (IsAt(targetPos, transform.GetPosition())) return 0;  // arrived already: the first pass hits
    const float pitch = PitchOf(toTarget) - std::min(1.0f, distance / maxShootRange) * maxShootAngle;
    transform.SetRotation(EulerDegrees(pitch, YawOf(toTarget), 0));
    return pitch;
}

// The arc flattens as the projectile closes in on the target's height, until it homes in straight.
void ShootObject::SteerProjectile(float flightTime, float initialPitch, float referenceHeight, float totalDistance) {
    Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    if (IsAt(targetPos, position)) return;
    const glm::vec3 toTarget = targetPos - position;
    if (flightTime >= kProjectileHomingAfter) {
        transform.SetRotation(LookRotation(toTarget));
        return;
    }
    const float levelled = glm::distance(glm::vec3(position.x, referenceHeight, position.z), targetPos);
    const float fraction = totalDistance > 0 ? 1 - std::min(1.0f, levelled / totalDistance) : 1;
    // Both pitches lie within a quarter turn of the horizon, so a plain blend is the blend by angle.
    const float pitch = initialPitch + (PitchOf(toTarget) - initialPitch) * fraction;
    transform.SetRotation(EulerDegrees(pitch, YawOf(toTarget), 0));
}

Routine ShootObject::MissileRoutine() {
    StartRoutine(MissileSpeedRoutine());
    const float elevation = Random::Range(maxShootAngle * 0.5f, maxShootAngle);
    float sideways = Random::Range(shootAngleY * 0.5f, shootAngleY);
    if (Random::Value() > 0.5f) sideways = -sideways;
    Transform& transform = GetTransform();
    transform.LookAt(targetPos);
    glm::quat wanted = transform.GetRotation() * EulerDegrees(-elevation, sideways, 0);
    const float turnRate = Random::Range(kMinTurnRate, kMaxTurnRate);
    const glm::vec3 launchPosition = transform.GetPosition();
    const float launchDistance = glm::distance(launchPosition, targetPos);
    const float flightTime = launchDistance / speed;
    const double launchTime = Time::GameTime();
    while (!hit) {
        RefreshTargetPos();
        // The estimate shrinks as far as the target has come closer to the launch point.
        const float adjustedTime = flightTime - (launchDistance - glm::distance(launchPosition, targetPos)) / speed;
        SteerMissile(wanted, static_cast<float>(Time::GameTime() - launchTime), adjustedTime, turnRate);
        if (glm::distance(transform.GetPosition(), targetPos) < hitThreshold) break;
        if (Advance(speed * Time::FixedDeltaTime() * missileSpeedModifier)) break;
        co_await FixedStep();
    }
    if (!hit) Hit();
}

// Swerves out towards the launch rotation for the estimated flight time, then turns in ever faster.
void ShootObject::SteerMissile(glm::quat& wanted, float elapsed, float adjustedTime, float turnRate) {
    Transform& transform = GetTransform();
    if (elapsed <= adjustedTime) {
        const float fraction = std::min(1.0f, Time::FixedDeltaTime() * turnRate);
        transform.SetRotation(glm::slerp(transform.GetRotation(), wanted, fraction));
        return;
    }
    const glm::vec3 position = transform.GetPosition();
    if (IsAt(targetPos, position)) return;
    wanted = LookRotation(targetPos - position);
    const float span = glm::distance(position, targetPos) * adjustedTime;
    const float fraction = span > 0 ? std::clamp((elapsed - adjustedTime) / span, 0.0f, 1.0f) : 1;
    transform.SetRotation(glm::slerp(transform.GetRotation(), wanted, fraction));
}

Routine ShootObject::MissileSpeedRoutine() {
    const double launchTime = Time::GameTime();
    for (float t = 0; t < kMissileSpeedUp; t = static_cast<float>(Time::GameTime() - launchTime)) {
        missileSpeedModifier = std::sin(kHalfPi * std::sin(kHalfPi * t / kMissileSpeedUp));
        co_await NextFrame();
    }
    missileSpeedModifier = 1;
}

Routine ShootObject::BeamRoutine() {
    const double launchTime = Time::GameTime();
    glm::vec3 muzzle = shootPoint ? shootPoint->GetTransform().GetPosition() : GetTransform().GetPosition();
    while (!hit) {
        RefreshTargetPos();
        if (const GameObject* sp = shootPoint.Get()) muzzle = sp->GetTransform().GetPosition();
        DrawBeam(muzzle);
        if (Time::GameTime() - launchTime > beamDuration) break;
        co_await NextFrame();
    }
    if (!hit) Hit();
}

// The line stops short of the aim point by the arrival distance, at the target's surface rather than inside it.
void ShootObject::DrawBeam(glm::vec3 muzzle) {
    const glm::vec3 toTarget = targetPos - muzzle;
    const float length = glm::length(toTarget);
    const glm::vec3 end = length > 0 ? muzzle + toTarget * (std::max(0.0f, length - hitThreshold) / length) : muzzle;
    for (const Ref<LineRenderer>& line : lineList) {
        LineRenderer* renderer = line.Get();
        if (!renderer || renderer->GetPositionCount() < 2) continue;
        renderer->SetWorldPosition(0, muzzle);
        renderer->SetWorldPosition(1, end);
    }
}

Routine ShootObject::EffectRoutine() {
    co_await Seconds(kEffectDelay);
    Hit();
}

void ShootObject::Hit() {
    hit = true;
    HitEffect(targetPos);
    attInstance.impactPoint = targetPos;
    if (splashRadius > 0)
        DeliverSplash();
    else
        DeliverToTarget();
    ReturnToPool();
}

void ShootObject::DeliverToTarget() {
    Unit* unit = LiveTarget();
    if (!unit) return;
    unit->ApplyEffect(attInstance);
    if (attInstance.destroy) DestroyEffect(targetPos);
}

// The target gets the attack resolved at firing; every bystander gets its own roll against itself, or the
// carried roll when the source is no longer there to roll.
void ShootObject::DeliverSplash() {
    static std::vector<Ref<Unit>> hit;  // shared by every shot, as splashes never nest: a hit lands no shot
    UnitsOverlapping(targetPos, splashRadius, LayerMask{splashMask}, hit);
    for (const Ref<Unit>& found : hit) {
        Unit* unit = found.Get();
        if (!unit) continue;
        if (unit == target.Get()) {
            unit->ApplyEffect(attInstance);
            if (attInstance.destroy) DestroyEffect(targetPos);
            continue;
        }
        Unit* source = attInstance.srcUnit.Get();
        AttackInstance splash = source ? AttackInstance(source, unit) : attInstance.Retarget(*unit);
        splash.impactPoint = targetPos;
        splash.Process();
        const glm::vec3 position = unit->GetPosition();
        unit->ApplyEffect(splash);
        if (splash.destroy) DestroyEffect(position);
    }
}

Routine ShootObject::FPSProjectileRoutine() {
    const double launchTime = Time::GameTime();
    Transform& transform = GetTransform();
    while (!hit && Time::GameTime() - launchTime < kFPSProjectileLifetime) {
        float step = speed * Time::FixedDeltaTime();
        // Into what it is about to hit, so that its trigger touches it on the next step.
        if (RaycastHit found; CastForward(step, found)) step = found.distance + hitRadius;
        transform.SetPosition(transform.GetPosition() + transform.Forward() * step);
        co_await FixedStep();
    }
    if (!hit) ReturnToPool();
}

void ShootObject::OnTriggerEnter(Collider& other) {
    if (type != _ShootObjectType::FPSProjectile || hit) return;
    if (other.GetGameObject().layer == Citadel::GetLayerShootObject()) return;
    hit = true;
    const glm::vec3 position = GetTransform().GetPosition();
    attInstance.impactPoint = position;
    FPSHit(UnitOf(&other), position);
    HitEffect(position);
    ReturnToPool();
}

// Rides on the muzzle and hits whatever it rests on in every pass, not once.
Routine ShootObject::FPSBeamRoutine(Ref<GameObject> sp) {
    if (GameObject* muzzle = sp.Get()) GetTransform().SetParent(&muzzle->GetTransform());
    // Passes are counted, not summed: adding up steps drifts and would add a pass now and then.
    for (int pass = 0; static_cast<float>(pass) * Time::FixedDeltaTime() < beamDuration; ++pass) {
        RaycastHit found;
        const bool touched = CastForward(Physics::kInfinity, found);
        if (touched) FPSCastHit(found);
        SetFPSBeamLength(touched ? found.distance : kFPSBeamMissLength);
        co_await FixedStep();
    }
    GetTransform().SetParent(nullptr);
    ReturnToPool();
}

void ShootObject::SetFPSBeamLength(float length) {
    const glm::vec3 end = GetTransform().TransformPoint(glm::vec3(0, 0, length));
    for (const Ref<LineRenderer>& line : lineList) {
        LineRenderer* renderer = line.Get();
        if (renderer && renderer->GetPositionCount() >= 2) renderer->SetWorldPosition(1, end);
    }
}

Routine ShootObject::FPSEffectRoutine() {
    co_await Seconds(kFPSEffectCastDelay);
    if (RaycastHit found; CastForward(Physics::kInfinity, found)) FPSCastHit(found);
    co_await Seconds(kFPSEffectLinger);
    ReturnToPool();
}

bool ShootObject::CastForward(float maxDistance, RaycastHit& found) const {
    const Transform& transform = GetTransform();
    return Physics::SphereCast(Ray{transform.GetPosition(), transform.Forward()}, hitRadius, maxDistance, FPSCastMask(),
                               found);
}

void ShootObject::FPSCastHit(const RaycastHit& found) {
    const glm::vec3 point = found.point;
    FPSHit(UnitOf(found.collider), point);
    HitEffect(point);
}

void ShootObject::FPSHit(Unit* hitUnit, glm::vec3 hitPoint) {
    const AttackWeapon* weapon = attInstance.srcWeapon.Get();
    const float radius = weapon ? weapon->GetAOERange() : 0;
    if (radius > 0) {
        FPSSplash(radius, hitPoint);
        return;
    }
    if (!hitUnit || !hitUnit->IsCreep()) return;
    attInstance.tgtUnit = hitUnit;
    attInstance.Process();  // once per shot: a beam's later passes deal the first roll again
    hitUnit->ApplyEffect(attInstance);
}

void ShootObject::FPSSplash(float radius, glm::vec3 hitPoint) {
    // Kept from one splash to the next, which never nest; handles, as one hit can destroy units met before.
    static std::vector<Unit*> inRange;
    static std::vector<Ref<Unit>> units;
    Citadel::GetUnitInRange(hitPoint, radius, 0.0f, CreepMask(), inRange);
    Engine::Current().GetPhysicsWorld().KeepRoomForEveryCollider(units);
    units.assign(inRange.begin(), inRange.end());
    for (const Ref<Unit>& found : units) {
        Unit* unit = found.Get();
        if (!unit || unit->IsDestroyed()) continue;
        AttackInstance splash;
        splash.srcWeapon = attInstance.srcWeapon;
        splash.tgtUnit = unit;
        splash.impactPoint = hitPoint;
        splash.Process();
        unit->ApplyEffect(splash);
    }
}

void ShootObject::ShootEffect() {
    const Transform& transform = GetTransform();
    SpawnEffect(shootEffect, transform.GetPosition(), transform.GetRotation(), destroyShootEffect,
                destroyShootDuration);
}

void ShootObject::HitEffect(glm::vec3 tgtPos) {
    SpawnEffect(hitEffect, tgtPos, GetTransform().GetRotation(), destroyHitEffect, destroyHitDuration);
}

void ShootObject::DestroyEffect(glm::vec3 tgtPos) {
    SpawnEffect(destroyEffect, tgtPos, GetTransform().GetRotation(), destroyDestroyEffect, destroyDestroyDuration);
}

float ShootObject::LongestFlight(float range) const {
    switch (type) {
        case _ShootObjectType::Projectile:
        case _ShootObjectType::Missile: {
            if (speed <= 0) return kProjectileHomingAfter;
            // An arc raised by the full angle is longer than the straight line by at most the secant of the angle.
            const float arc = range / (speed * std::cos(glm::radians(maxShootAngle)));
            // A missile first swerves out for the straight flight's time, then turns in, after a second speeding up.
            return type == _ShootObjectType::Missile ? 2 * arc + kMissileSpeedUp : arc;
        }
        case _ShootObjectType::Beam:
            return beamDuration;
        case _ShootObjectType::Effect:
            return kEffectDelay;
        default:
            return 0;  // first-person kinds fly from the player's gun, not from units
    }
}

void ShootObject::PrepareEffectPools(const std::function<int(float seconds)>& inPlay) const {
    const std::pair<const Ref<GameObject>*, float> effects[] = {{&shootEffect, destroyShootDuration},
                                                                {&hitEffect, destroyHitDuration},
                                                                {&destroyEffect, destroyDestroyDuration}};
    for (const auto& [effect, seconds] : effects)
        if (GameObject* obj = effect->Get()) ObjectPoolManager::New(obj, inPlay(seconds));
}

float ShootObject::GetMaxShootRange() const { return IsArcKind(type) ? maxShootRange : 1; }
float ShootObject::GetMaxShootAngle() const { return IsArcKind(type) ? maxShootAngle : 0; }

}  // namespace citadel
