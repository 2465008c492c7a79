#pragma once

#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/AttackWeapon.h"
#include "battle/units/ShootObject.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace citadel::test {

// A first-person weapon stand-in: fixed damage, everything else off.
class TestWeapon : public AttackWeapon {
    CITADEL_COMPONENT(TestWeapon)
public:
    float damage = 7;
    float aoeRange = 0;

    InstantKill GetInstantKill() const override { return InstantKill(0, 0); }
    float GetDamageMin() const override { return damage; }
    float GetDamageMax() const override { return damage; }
    int GetShootPointCount() const override { return 1; }
    float GetCritChance() const override { return 0; }
    float GetCritMultiplier() const override { return 1; }
    float GetShieldPierce() const override { return 0; }
    bool DamageShieldOnly() const override { return false; }
    float GetShieldBreak() const override { return 0; }
    Stun GetStun() const override { return Stun(0, 0); }
    Slow GetSlow() const override { return Slow(0, 0); }
    Dot GetDot() const override { return Dot(0, 0, 0); }
    float GetAOERange() const override { return aoeRange; }
};

// An engine with one battle scene and its object pool, seeded, stepping at 60 frames and 50 physics steps a second.
class ShootObjectTestScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kHP = 100;
    static constexpr float kDamage = 7;

    ShootObjectTestScene() {
        engine.Scenes().CreateScene("Battle");
        Time::SetFixedDeltaTime(0.02f);
        Random::InitState(7);
        ObjectPoolManager::Init();
    }

    // A unit that stands still with a sphere collider of radius 0.5: 100 hit points, one level that always hits for
    // exactly 7 and finds its targets on the creep layer.
    Unit& AddUnit(const char* name, glm::vec3 pos, int layer, const std::function<void(Unit&)>& author = {}) {
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        object.layer = layer;
        object.GetTransform().SetPosition(pos);
        object.AddComponent<SphereCollider>();
        Unit& unit = object.AddComponent<Unit>();
        unit.defaultHP = kHP;
        unit.stats.emplace_back();
        unit.stats[0].damageMin = unit.stats[0].damageMax = kDamage;
        unit.stats[0].hit = 1;
        unit.maskTarget = LayerMask::Of(Citadel::GetLayerCreep()).bits;
        if (author) author(unit);
        object.SetActive(true);
        unit.Init();
        return unit;
    }
    Unit& AddCreep(const char* name, glm::vec3 pos, const std::function<void(Unit&)>& author = {}) {
        return AddUnit(name, pos, Citadel::GetLayerCreep(), [&](Unit& unit) {
            unit.isCreep = true;
            if (author) author(unit);
        });
    }
    Unit& AddTower(const char* name, glm::vec3 pos, const std::function<void(Unit&)>& author = {}) {
        return AddUnit(name, pos, Citadel::GetLayerTower(), author);
    }

    // A muzzle facing +z, or towards `facing` when given.
    GameObject& AddMuzzle(glm::vec3 pos, glm::vec3 facing = {0, 0, 1}) {
        GameObject& muzzle = GameObject::Create("Muzzle");
        muzzle.GetTransform().SetPosition(pos);
        muzzle.GetTransform().LookAt(pos + facing);
        return muzzle;
    }

    ShootObject& Spawn(GameObject& shootTemplate, const GameObject& muzzle) {
        const Transform& at = muzzle.GetTransform();
        GameObject* spawned = ObjectPoolManager::Spawn(&shootTemplate, at.GetPosition(), at.GetRotation());
        return *spawned->GetComponent<ShootObject>();
    }

    // Resolved now, as the attack cycle resolves it when it fires.
    static AttackInstance Resolved(Unit& source, Unit& target) {
        AttackInstance attack(&source, &target);
        attack.Process();
        return attack;
    }

    static bool IsParked(const GameObject& obj) {
        return !obj.IsActiveSelf() && obj.GetTransform().GetParent() == &ObjectPoolManager::GetOPMTransform();
    }

    // Runs until `obj` is back in the pool or `limit` seconds have passed; the game time it took.
    double RunUntilParked(const GameObject& obj, double limit = 10) {
        const double start = Time::GameTime();
        engine.RunFor(limit, kFrame, [&] { return IsParked(obj); });
        return Time::GameTime() - start;
    }
    void RunSeconds(double seconds) { engine.RunFor(seconds, kFrame); }

    Engine engine;
};

}  // namespace citadel::test
