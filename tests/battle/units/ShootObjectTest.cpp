/*
 * Checks a shot from creation to its return to the pool: the renderers and collider it sets up,
 * the effects it pools and spawns, its aiming limits, and its early return when the target is
 * gone. Tests author a template in the library, spawn a copy of it at a muzzle through the test
 * scene, and then look at the copy or at the pool belonging to a template. Settings must be on the
 * template before the spawn, because creating the shot is what collects renderers and fills effect
 * pools. Pools are reached through the shared ObjectPoolManager instance.
 */
#include "battle/units/ShootObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/units/ShootObjectTestScene.h"
#include "battle/units/Unit.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/TrailRenderer.h"

namespace citadel {
namespace {

using test::ShootObjectTestScene;

// Templates are authored in code here; the content templates are exercised by the scenario tests.
class ShootObjectTest : public ::testing::Test {
protected:
    // A template outside every scene, as loaded content is.
    GameObject& MakeTemplate(const char* name, const std::function<void(GameObject&, ShootObject&)>& author = {}) {
        // The library's transform takes ownership of the new object, so the returned reference
        // stays good for as long as the library holds it.
        GameObject& obj = library->GetTransform().AdoptChild(std::make_unique<GameObject>(name));
        ShootObject& shot = obj.AddComponent<ShootObject>();
        // Runs after the component is added, so the callback can set fields on the shot and add
        // further components or children to the object.
        if (author) author(obj, shot);
        return obj;
    }
    GameObject& MakeEffect(const char* name) {
        return library->GetTransform().AdoptChild(std::make_unique<GameObject>(name));
    }
    static Pool& PoolOf(GameObject& tmpl) {
        // The pool ID is used as an index into poolList. An ID outside the list, including a
        // negative one that the cast turns into a huge number, makes at() throw, which fails the
        // test instead of reading past the end.
        return ObjectPoolManager::instance->poolList.at(static_cast<size_t>(ObjectPoolManager::GetPoolID(&tmpl)));
    }

    ShootObjectTestScene scene;
    // Declared after the scene and so destroyed before it: the templates go while the scene still
    // stands.
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
};

TEST_F(ShootObjectTest, CreatedOnItsLayerWithTheRenderersBelowIt) {
    GameObject& tmpl = MakeTemplate("Beam", [](GameObject& obj, ShootObject& shot) {
        shot.lineList.emplace_back(&obj.AddComponent<LineRenderer>());  // authored and found: listed once
        GameObject& child = obj.GetTransform().AdoptChild(std::make_unique<GameObject>("Glow"));
        child.AddComponent<LineRenderer>();
        child.AddComponent<TrailRenderer>();
        child.SetActive(false);  // collected even while hidden
    });
    ShootObject& shot = scene.Spawn(tmpl, scene.AddMuzzle({0, 0, 0}));
    EXPECT_EQ(shot.GetGameObject().layer, Citadel::GetLayerShootObject());
    EXPECT_EQ(shot.thisObj.Get(), &shot.GetGameObject());
    EXPECT_EQ(shot.thisT.Get(), &shot.GetGameObject());
    // One on the root and one on the hidden child. Without the check for duplicates the root's
    // would count twice, as authored and as found, and make 3.
    ASSERT_EQ(shot.lineList.size(), 2u);
    EXPECT_EQ(shot.lineList[0].Get(), shot.GetComponent<LineRenderer>());  // the copy's, not the template's
    EXPECT_EQ(shot.trailList.size(), 1u);
}

TEST_F(ShootObjectTest, WithoutAutoSearchOnlyAuthoredLinesButEveryTrail) {
    GameObject& tmpl = MakeTemplate("Beam", [](GameObject& obj, ShootObject& shot) {
        // The flag governs line renderers only. The one added below is not in lineList, so it
        // stays out, while the trail is still collected.
        shot.autoSearchLineRenderer = false;
        obj.AddComponent<LineRenderer>();
        obj.AddComponent<TrailRenderer>();
    });
    ShootObject& shot = scene.Spawn(tmpl, scene.AddMuzzle({0, 0, 0}));
    EXPECT_TRUE(shot.lineList.empty());
    EXPECT_EQ(shot.trailList.size(), 1u);
}

struct TriggerCase {
    const char* name;
    bool authored;    // the template brings its own sphere
    bool wasTrigger;  // ... already a trigger
    float radius;     // expected radius and hitRadius
};
const TriggerCase triggerCases[] = {
    {"none authored: one of 0.15 is added", false, false, 0.15f},
    {"an authored sphere keeps its radius", true, true, 0.3f},
    {"an authored solid sphere becomes a trigger", true, false, 0.4f},
};

TEST_F(ShootObjectTest, FirstPersonProjectileHasATriggerSphere) {
    for (const TriggerCase& c : triggerCases) {
        SCOPED_TRACE(c.name);
        GameObject& tmpl = MakeTemplate("FPSProjectile", [&](GameObject& obj, ShootObject& shot) {
            shot.type = _ShootObjectType::FPSProjectile;
            // Leaves the template without a sphere, so the shot has to add its own; wasTrigger has
            // no bearing on this case.
            if (!c.authored) return;
            SphereCollider& sphere = obj.AddComponent<SphereCollider>();
            sphere.radius = c.radius;
            sphere.isTrigger = c.wasTrigger;
        });
        ShootObject& shot = scene.Spawn(tmpl, scene.AddMuzzle({0, 0, 0}));
        // Asking for all spheres, not just the first, shows that an authored one is reused and no
        // second one is added beside it.
        const auto spheres = shot.GetGameObject().GetComponents<SphereCollider>();
        ASSERT_EQ(spheres.size(), 1u);
        EXPECT_TRUE(spheres[0]->isTrigger);
        EXPECT_FLOAT_EQ(spheres[0]->radius, c.radius);
        EXPECT_FLOAT_EQ(shot.hitRadius, c.radius);
    }
}

TEST_F(ShootObjectTest, OtherKindsGetNoCollider) {
    GameObject& tmpl = MakeTemplate("Projectile");
    ShootObject& shot = scene.Spawn(tmpl, scene.AddMuzzle({0, 0, 0}));
    EXPECT_EQ(shot.GetComponent<SphereCollider>(), nullptr);
}

TEST_F(ShootObjectTest, EachEffectSetIsPooledTwiceWhenCreated) {
    GameObject& spark = MakeEffect("Spark");
    GameObject& smoke = MakeEffect("Smoke");
    GameObject& tmpl = MakeTemplate("Projectile", [&](GameObject&, ShootObject& shot) {
        shot.shootEffect = &spark;
        shot.hitEffect = &smoke;
    });
    scene.Spawn(tmpl, scene.AddMuzzle({0, 0, 0}));
    EXPECT_EQ(PoolOf(spark).TotalCount(), 2);
    EXPECT_EQ(PoolOf(smoke).TotalCount(), 2);
    // The third effect, destroyEffect, is left unset, and an unset effect gets no pool.
    EXPECT_EQ(ObjectPoolManager::instance->poolList.size(), 3u);  // the shot's own pool and the two effects
}

// A unit fires a volley from every shoot point each cooldown; a shot stays in play for its flight, an effect for as
// long as it shows. Pools filled for what is in play at once never copy a template in the battle.
TEST_F(ShootObjectTest, ShotPoolsHoldWhatTheirUnitsKeepInPlayAtOnce) {
    GameObject& smoke = MakeEffect("Smoke");
    GameObject& projectile = MakeTemplate("Projectile", [&](GameObject&, ShootObject& shot) {
        shot.speed = 10;
        shot.maxShootAngle = 60;  // the arc is at most twice the straight line
        shot.hitEffect = &smoke;
        shot.destroyHitDuration = 1.5f;
    });
    GameObject& beam = MakeTemplate("Beam", [](GameObject&, ShootObject& shot) {
        shot.type = _ShootObjectType::Beam;
        shot.beamDuration = 0.2f;
    });
    GameObject& tower = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Tower"));
    Unit& unit = tower.AddComponent<Unit>();
    // Both shoot points are the same object, as the pool size depends on how many there are and
    // not on where they stand.
    unit.shootPoints = {&tower, &tower};
    unit.stats.resize(2);
    unit.stats[0].shootObject = &projectile;
    unit.stats[0].cooldown = 0.5f;
    // The arc is at most 2 * 6 = 12 long, which takes 1.2 s at speed 10; 1.2 / 0.5 is 2.4
    // cooldowns, so a third volley leaves before the first has landed.
    unit.stats[0].range = 6;  // 1.2 s of flight: 3 volleys in the air at once
    unit.stats[1].shootObject = &beam;
    unit.stats[1].cooldown = 1;  // a beam ends before the next volley
    unit.PrepareShotPools(4);
    // The factors are 4 units, 2 shoot points and the volleys in play at once, here 24 shots. The
    // smoke lasts exactly 3 cooldowns, yet 4 sets are expected, one more than the bare quotient,
    // so rounding 1.5 / 0.5 up would not be enough.
    EXPECT_EQ(PoolOf(projectile).TotalCount(), 4 * 2 * 3);
    EXPECT_EQ(PoolOf(smoke).TotalCount(), 4 * 2 * 4);  // 1.5 s of smoke after each hit
    EXPECT_EQ(PoolOf(beam).TotalCount(), 4 * 2 * 1);
}

TEST_F(ShootObjectTest, PitchAidOnlyForArcingKinds) {
    const struct {
        _ShootObjectType type;
        float range, angle;
    } cases[] = {
        {_ShootObjectType::Projectile, 8, 30},   {_ShootObjectType::Missile, 8, 30},
        {_ShootObjectType::Beam, 1, 0},          {_ShootObjectType::Effect, 1, 0},
        {_ShootObjectType::FPSProjectile, 1, 0}, {_ShootObjectType::FPSBeam, 1, 0},
        {_ShootObjectType::FPSEffect, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumNames(c.type)[static_cast<size_t>(c.type)]);
        // A bare component without a game object is enough, since the two getters are checked on
        // fields alone. The same 8 and 30 are set for every kind, so the 1 and 0 expected of the
        // straight ones show that the fields are ignored there.
        ShootObject shot;
        shot.type = c.type;
        shot.maxShootRange = 8;
        shot.maxShootAngle = 30;
        EXPECT_FLOAT_EQ(shot.GetMaxShootRange(), c.range);
        EXPECT_FLOAT_EQ(shot.GetMaxShootAngle(), c.angle);
    }
}

struct GoneCase {
    const char* name;
    std::function<void(Unit& target)> remove;  // nullptr: the record names no target at all
};

TEST_F(ShootObjectTest, ShotWithoutATargetInPlayReturnsAtOnceWithoutEffect) {
    const GoneCase cases[] = {
        {"no target", nullptr},
        {"target object destroyed", [](Unit& target) { DestroyImmediate(target.GetGameObject()); }},
        {"target parked in the pool", [](Unit& target) { target.GetGameObject().SetActive(false); }},
        {"target without aim point",
         [](Unit& target) {
             // Both are cleared, so that neither can serve as a point to aim at while the unit
             // itself is still active.
             target.thisT = nullptr;
             target.targetPoint = nullptr;
         }},
    };
    GameObject& flash = MakeEffect("Flash");
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& tower = scene.AddTower("Tower", {0, 0, 0});
        Unit& creep = scene.AddCreep("Creep", {0, 0, 5});
        // Resolved while the target is still in play and only then removed, as happens when a
        // target is lost between the attack and the shot.
        AttackInstance attack = ShootObjectTestScene::Resolved(tower, creep);
        if (c.remove) c.remove(creep);
        if (!c.remove) attack.tgtUnit = nullptr;
        GameObject& tmpl =
            MakeTemplate("Projectile", [&](GameObject&, ShootObject& shot) { shot.shootEffect = &flash; });
        GameObject& muzzle = scene.AddMuzzle({0, 0, 0});
        ShootObject& shot = scene.Spawn(tmpl, muzzle);
        shot.Shoot(attack, &muzzle);
        EXPECT_TRUE(ShootObjectTestScene::IsParked(shot.GetGameObject()));
        // Spawning the shot already made the pool for the flash, so the lookup succeeds, and an
        // empty active list means that no copy was shown.
        EXPECT_TRUE(PoolOf(flash).activeList.empty());
    }
}

// Accessors for one kind of effect, so that a single test body can run for all three. The lambdas
// that fill effect and removes must spell out their reference return type; otherwise they would
// return a copy and the setting would never reach the template.
struct EffectCase {
    const char* name;
    std::function<Ref<GameObject>&(ShootObject&)> effect;
    std::function<bool&(ShootObject&)> removes;
    std::function<void(ShootObject&, glm::vec3)> spawn;
    bool atGivenPosition;
};

TEST_F(ShootObjectTest, EffectsSpawnInPlaceAndRemoveThemselvesWhenTold) {
    const EffectCase cases[] = {
        {"shoot effect", [](ShootObject& s) -> Ref<GameObject>& { return s.shootEffect; },
         [](ShootObject& s) -> bool& { return s.destroyShootEffect; },
         [](ShootObject& s, glm::vec3) { s.ShootEffect(); }, false},
        {"hit effect", [](ShootObject& s) -> Ref<GameObject>& { return s.hitEffect; },
         [](ShootObject& s) -> bool& { return s.destroyHitEffect; },
         [](ShootObject& s, glm::vec3 p) { s.HitEffect(p); }, true},
        {"destroy effect", [](ShootObject& s) -> Ref<GameObject>& { return s.destroyEffect; },
         [](ShootObject& s) -> bool& { return s.destroyDestroyEffect; },
         [](ShootObject& s, glm::vec3 p) { s.DestroyEffect(p); }, true},
    };
    const glm::vec3 muzzleAt{1, 2, 3};
    const glm::vec3 given{-4, 0, 9};
    for (const EffectCase& c : cases) {
        for (bool removes : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (removes ? ", removes itself" : ", stays"));
            // A new effect object for each of the 3 * 2 passes has a pool of its own, so copies
            // that stay from an earlier pass do not disturb the counts.
            GameObject& effect = MakeEffect("Effect");
            GameObject& tmpl = MakeTemplate("Shot", [&](GameObject&, ShootObject& shot) {
                c.effect(shot) = &effect;
                c.removes(shot) = removes;
            });
            ShootObject& shot = scene.Spawn(tmpl, scene.AddMuzzle(muzzleAt, {1, 0, 0}));
            c.spawn(shot, given);
            Pool& pool = PoolOf(effect);
            ASSERT_EQ(pool.activeList.size(), 1u);
            const Transform& placed = pool.activeList[0]->GetTransform();
            // ShootEffect takes no position and appears at the muzzle; the other two must appear
            // at the point passed in, which lies well away from it. All three face along the
            // muzzle's direction, (1, 0, 0).
            EXPECT_LT(glm::distance(placed.GetPosition(), c.atGivenPosition ? given : muzzleAt), 1e-5f);
            EXPECT_LT(glm::distance(placed.Forward(), glm::vec3(1, 0, 0)), 1e-5f);
            // Running 0.1 s past the duration gives the removal time to happen. With the flag off,
            // the copy must still be active at that same moment.
            scene.RunSeconds(1.6);  // every duration is 1.5 s
            EXPECT_EQ(pool.activeList.size(), removes ? 0u : 1u);
        }
    }
}

}  // namespace
}  // namespace citadel
