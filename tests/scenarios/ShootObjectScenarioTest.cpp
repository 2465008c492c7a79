#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "battle/units/ShootObjectTestScene.h"
#include "platform/engine/Content.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Subscription.h"

namespace citadel {
namespace {

using test::ShootObjectTestScene;
using test::TestWeapon;

// The content templates fired by stationary test units in a running battle scene. Towers stand at the origin,
// creeps on the +z axis at the same height unless a case says otherwise.
class ShootObjectScenarioTest : public ::testing::Test {
protected:
    // Every template a case fires is checked here, so a content file that fails to load ends the case with its
    // name instead of a case reaching through a missing template.
    void SetUp() override {
        for (const char* kind : EnumNames(_ShootObjectType{}))
            ASSERT_NE(Content::GetTemplate(TemplateName(kind)), nullptr) << kind;
        ASSERT_NE(Content::GetTemplate("Effects/HitSpark"), nullptr);
        damagedSub = Citadel::onUnitDamagedE.Subscribe([this](Unit& unit) { ++damaged[&unit]; });
    }

    static std::string TemplateName(const std::string& kind) { return "ShootObjects/" + kind; }
    static GameObject& Template(const std::string& kind) { return *Content::GetTemplate(TemplateName(kind)); }
    static GameObject& HitSpark() { return *Content::GetTemplate("Effects/HitSpark"); }
    static Pool& PoolOf(GameObject& tmpl) {
        return ObjectPoolManager::instance->poolList.at(static_cast<size_t>(ObjectPoolManager::GetPoolID(&tmpl)));
    }

    // A tower at the origin firing `kind` from a muzzle at its centre at `creep`.
    ShootObject& Fire(const std::string& kind, Unit& tower, Unit& creep) {
        GameObject& muzzle = scene.AddMuzzle(tower.GetPosition(), creep.GetPosition() - tower.GetPosition());
        ShootObject& shot = scene.Spawn(Template(kind), muzzle);
        shot.Shoot(ShootObjectTestScene::Resolved(tower, creep), &muzzle);
        return shot;
    }

    // A first-person weapon at the origin firing `kind` along +z.
    ShootObject& FireFPS(const std::string& kind, float aoeRange = 0) {
        GameObject& muzzle = scene.AddMuzzle({0, 0, 0});
        TestWeapon& weapon = muzzle.AddComponent<TestWeapon>();
        weapon.aoeRange = aoeRange;
        AttackInstance attack;
        attack.srcWeapon = &weapon;
        ShootObject& shot = scene.Spawn(Template(kind), muzzle);
        shot.ShootFPS(attack, &muzzle);
        return shot;
    }

    int DamagedCount(const Unit& unit) const {
        auto it = damaged.find(&unit);
        return it == damaged.end() ? 0 : it->second;
    }

    ShootObjectTestScene scene;
    std::map<const Unit*, int> damaged;  // hits heard per unit
    Subscription damagedSub;
};

constexpr float kFullHP = ShootObjectTestScene::kHP;
constexpr float kDamage = ShootObjectTestScene::kDamage;

TEST_F(ShootObjectScenarioTest, EachTemplateCarriesTheKindItIsNamedFor) {
    for (const char* kind : EnumNames(_ShootObjectType{})) {
        SCOPED_TRACE(kind);
        const ShootObject* shot = Template(kind).GetComponent<ShootObject>();
        ASSERT_NE(shot, nullptr);
        EXPECT_STREQ(EnumNames(shot->type)[static_cast<size_t>(shot->type)], kind);
        EXPECT_TRUE(shot->hitEffect);
    }
}

TEST_F(ShootObjectScenarioTest, EveryUnitKindDeliversItsResolvedRecordAndReturnsToThePool) {
    for (const char* kind : {"Projectile", "Missile", "Beam", "Effect"}) {
        SCOPED_TRACE(kind);
        damaged.clear();  // a new unit may take the address of the last one
        Unit& tower = scene.AddTower("Tower", {0, 0, 0});
        Unit& creep = scene.AddCreep("Creep", {0, 0, 6});
        ShootObject& shot = Fire(kind, tower, creep);
        EXPECT_FALSE(shot.hit);
        scene.RunUntilParked(shot.GetGameObject());
        EXPECT_TRUE(ShootObjectTestScene::IsParked(shot.GetGameObject()));
        EXPECT_TRUE(shot.hit);
        EXPECT_EQ(DamagedCount(creep), 1);
        EXPECT_FLOAT_EQ(creep.HP, kFullHP - kDamage);
        EXPECT_LT(glm::distance(shot.attInstance.impactPoint, creep.GetPosition()), 1e-4f);
        // The spark is where the shot arrived, not where the carrier was parked.
        Pool& sparks = PoolOf(HitSpark());
        ASSERT_FALSE(sparks.activeList.empty());
        EXPECT_LT(glm::distance(sparks.activeList.back()->GetTransform().GetPosition(), creep.GetPosition()), 1e-4f);
        DestroyImmediate(tower.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
    }
}

TEST_F(ShootObjectScenarioTest, BeamHitsOnlyOnceItsDurationHasPassedAndStopsShortOfTheAimPoint) {
    Unit& tower = scene.AddTower("Tower", {0, 0, 0});
    Unit& creep = scene.AddCreep("Creep", {0, 0, 1}, [](Unit& unit) { unit.hitThreshold = 0.3f; });
    ShootObject& beam = Fire("Beam", tower, creep);
    ASSERT_FLOAT_EQ(beam.beamDuration, 0.4f);
    scene.RunSeconds(0.35);
    EXPECT_EQ(DamagedCount(creep), 0);
    const LineRenderer* line = beam.lineList.at(0).Get();
    EXPECT_LT(glm::distance(line->GetPosition(0), glm::vec3(0, 0, 0)), 1e-5f);
    EXPECT_LT(glm::distance(line->GetPosition(1), glm::vec3(0, 0, 0.7f)), 1e-5f);
    scene.RunSeconds(0.1);
    EXPECT_EQ(DamagedCount(creep), 1);
    EXPECT_TRUE(ShootObjectTestScene::IsParked(beam.GetGameObject()));
}

TEST_F(ShootObjectScenarioTest, ProjectileElevationGrowsWithDistanceUpToMaxShootRange) {
    const struct {
        float distance;
        float elevation;  // degrees, with maxShootRange 8 and maxShootAngle 30
    } cases[] = {{16, 30}, {8, 30}, {4, 15}, {2, 7.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Unit& tower = scene.AddTower("Tower", {0, 0, 0});
        Unit& creep = scene.AddCreep("Creep", {c.distance, 0, 0});
        ShootObject& shot = Fire("Projectile", tower, creep);
        const glm::vec3 forward = shot.GetTransform().Forward();
        EXPECT_NEAR(glm::degrees(std::asin(forward.y)), c.elevation, 1e-3f);
        EXPECT_GT(forward.x, 0.0f);  // towards the target
        EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
        DestroyImmediate(shot.GetGameObject());
        DestroyImmediate(tower.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
    }
}

// The angle between the projectile's facing and the line to the target's aim point.
float AngleToTarget(const ShootObject& shot, const Unit& creep) {
    const glm::vec3 toTarget = glm::normalize(creep.GetPosition() - shot.GetTransform().GetPosition());
    return glm::degrees(std::acos(std::clamp(glm::dot(shot.GetTransform().Forward(), toTarget), -1.0f, 1.0f)));
}

TEST_F(ShootObjectScenarioTest, ProjectileStillFlyingAfterThreeAndAHalfSecondsTurnsStraightAtTheTarget) {
    Unit& tower = scene.AddTower("Tower", {0, 0, 0});
    Unit& creep = scene.AddCreep("Creep", {0, 0, 30});
    ShootObject& shot = Fire("Projectile", tower, creep);
    shot.speed = 2;
    scene.RunSeconds(3.3);
    EXPECT_GT(AngleToTarget(shot, creep), 10.0f);  // still on its arc
    scene.RunSeconds(0.3);
    EXPECT_FALSE(shot.hit);
    EXPECT_LT(AngleToTarget(shot, creep), 0.1f);
    scene.RunUntilParked(shot.GetGameObject(), 30);
    EXPECT_EQ(DamagedCount(creep), 1);
}

TEST_F(ShootObjectScenarioTest, MissileEasesIntoSpeedSwervesOutAndThenHomesIn) {
    Unit& tower = scene.AddTower("Tower", {0, 0, 0});
    Unit& creep = scene.AddCreep("Creep", {0, 0, 20});
    ShootObject& missile = Fire("Missile", tower, creep);
    EXPECT_FLOAT_EQ(missile.missileSpeedModifier, 0);
    scene.RunSeconds(0.5);
    EXPECT_GT(missile.missileSpeedModifier, 0.5f);
    EXPECT_LT(missile.missileSpeedModifier, 1.0f);
    const glm::vec3 swerved = missile.GetTransform().GetPosition();
    EXPECT_GT(swerved.y, 0.1f);            // climbed off the line to the target
    EXPECT_GT(std::abs(swerved.x), 0.1f);  // and out to one side
    scene.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(missile.missileSpeedModifier, 1);
    scene.RunUntilParked(missile.GetGameObject());
    EXPECT_EQ(DamagedCount(creep), 1);
}

TEST_F(ShootObjectScenarioTest, SplashResolvesEveryBystanderOnItsOwn) {
    Unit& tower = scene.AddTower("Tower", {0, 0, 0}, [](Unit& unit) { unit.stats[0].aoeRadius = 2; });
    Unit& creep = scene.AddCreep("Target", {0, 0, 6});
    Unit& near = scene.AddCreep("Near", {1.5f, 0, 6});
    Unit& dodger = scene.AddCreep("Dodger", {-1.5f, 0, 6}, [](Unit& unit) { unit.dodgeChance = 1; });
    Unit& far = scene.AddCreep("Far", {0, 0, 9});
    Unit& ally = scene.AddTower("Ally", {0, 0, 7});  // not on the tower's target layers
    GameObject& muzzle = scene.AddMuzzle({0, 0, 0});
    ShootObject& shot = scene.Spawn(Template("Effect"), muzzle);
    AttackInstance attack = ShootObjectTestScene::Resolved(tower, creep);
    attack.damage = attack.damageHP = 50;  // tells the carried record from the bystanders' own
    shot.Shoot(attack, &muzzle);
    scene.RunUntilParked(shot.GetGameObject());
    EXPECT_FLOAT_EQ(creep.HP, kFullHP - 50);
    EXPECT_FLOAT_EQ(near.HP, kFullHP - kDamage);
    EXPECT_FLOAT_EQ(dodger.HP, kFullHP);  // missed on its own roll while the target was hit
    EXPECT_FLOAT_EQ(far.HP, kFullHP);
    EXPECT_FLOAT_EQ(ally.HP, kFullHP);
    EXPECT_EQ(DamagedCount(creep) + DamagedCount(near), 2);
}

// The splash is the tower's as it fired: a sale (the tower leaves play) or an upgrade to a level without splash
// while the shot flies changes nothing; a bystander of a tower that left gets the carried roll, over its shield.
TEST_F(ShootObjectScenarioTest, AShotKeepsItsSplashWhenItsTowerIsSoldOrUpgradedInFlight) {
    for (const bool sold : {true, false}) {
        SCOPED_TRACE(sold ? "sold" : "upgraded");
        damaged.clear();  // a new unit may take the address of the last one
        Unit& tower = scene.AddTower("Tower", {0, 0, 0}, [](Unit& unit) {
            unit.stats[0].aoeRadius = 2;
            unit.stats.emplace_back(unit.stats[0]).aoeRadius = 0;
        });
        Unit& creep = scene.AddCreep("Target", {0, 0, 6});
        Unit& near = scene.AddCreep("Near", {1.5f, 0, 6}, [](Unit& unit) { unit.defaultShield = 3; });
        ShootObject& shot = Fire("Projectile", tower, creep);
        scene.RunSeconds(0.1);
        if (sold)
            DestroyImmediate(tower.GetGameObject());
        else
            tower.currentActiveStat = 1;
        scene.RunUntilParked(shot.GetGameObject());
        EXPECT_EQ(DamagedCount(creep), 1);
        EXPECT_EQ(DamagedCount(near), 1);
        EXPECT_FLOAT_EQ(near.shield, 0) << "the shield takes its share first";
        EXPECT_FLOAT_EQ(near.HP, kFullHP - (kDamage - 3));
        if (!sold) DestroyImmediate(tower.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
        DestroyImmediate(near.GetGameObject());
    }
}

TEST_F(ShootObjectScenarioTest, KillingHitsShowTheDestroyEffectWhereEachUnitFell) {
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject& wreck = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Wreck"));
    Unit& tower = scene.AddTower("Tower", {0, 0, 0}, [](Unit& unit) { unit.stats[0].aoeRadius = 2; });
    auto weak = [](Unit& unit) { unit.defaultHP = 5; };
    Unit& creep = scene.AddCreep("Target", {0, 0, 6}, weak);
    scene.AddCreep("Near", {1.5f, 0, 6}, weak);
    scene.AddCreep("Survivor", {-1.5f, 0, 6});
    GameObject& muzzle = scene.AddMuzzle({0, 0, 0});
    ShootObject& shot = scene.Spawn(Template("Effect"), muzzle);
    shot.destroyEffect = &wreck;
    shot.Shoot(ShootObjectTestScene::Resolved(tower, creep), &muzzle);
    scene.RunUntilParked(shot.GetGameObject());
    Pool& wrecks = PoolOf(wreck);
    ASSERT_EQ(wrecks.activeList.size(), 2u);
    EXPECT_LT(glm::distance(wrecks.activeList[0]->GetTransform().GetPosition(), glm::vec3(0, 0, 6)), 1e-4f);
    EXPECT_LT(glm::distance(wrecks.activeList[1]->GetTransform().GetPosition(), glm::vec3(1.5f, 0, 6)), 1e-4f);
}

TEST_F(ShootObjectScenarioTest, TargetVanishingMidFlightIsNotTrackedAndNotHitButSplashStillIs) {
    Unit& tower = scene.AddTower("Tower", {0, 0, 0}, [](Unit& unit) { unit.stats[0].aoeRadius = 2; });
    Unit& creep = scene.AddCreep("Target", {0, 0, 6});
    Unit& near = scene.AddCreep("Near", {1, 0, 6});
    ShootObject& shot = Fire("Projectile", tower, creep);
    scene.RunSeconds(0.1);
    // Parked by the pool: the object still exists but is out of play.
    creep.GetGameObject().SetActive(false);
    creep.SetPosition({0, 0, 20});
    scene.RunUntilParked(shot.GetGameObject());
    EXPECT_EQ(DamagedCount(creep), 0);
    EXPECT_EQ(DamagedCount(near), 1);
    EXPECT_LT(glm::distance(shot.attInstance.impactPoint, glm::vec3(0, 0, 6)), 1e-4f);
}

// A creep the pool hands out again is another creep: the shot fired at its last life, resolved as a killing
// blow against that life's few hit points, keeps the point it last aimed at and leaves the fresh creep alone.
TEST_F(ShootObjectScenarioTest, ShotAtACreepThatDiedDoesNotReachItsNextLife) {
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject& creepTemplate = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Creep"));
    creepTemplate.layer = Citadel::GetLayerCreep();
    creepTemplate.AddComponent<SphereCollider>();
    Unit& authored = creepTemplate.AddComponent<Unit>();
    authored.isCreep = true;
    authored.stats.emplace_back();
    constexpr float kWeak = 5;
    ObjectPoolManager::New(&creepTemplate, 1);
    const glm::vec3 fellAt{0, 0, 6};
    const glm::vec3 nextSpawn{3, 0, 6};
    for (const char* kind : {"Projectile", "Missile", "Beam", "Effect"}) {
        SCOPED_TRACE(kind);
        damaged.clear();
        Unit& tower = scene.AddTower("Tower", {0, 0, 0});
        GameObject* spawned = ObjectPoolManager::Spawn(&creepTemplate, fellAt, glm::quat(1, 0, 0, 0));
        ASSERT_NE(spawned, nullptr);
        Unit& creep = *spawned->GetComponent<Unit>();
        creep.defaultHP = kWeak;  // as the spawn manager sets each sub-wave's strength
        creep.Init();
        ShootObject& shot = Fire(kind, tower, creep);
        ASSERT_TRUE(shot.attInstance.destroy);  // enough for the few hit points of this life
        creep.ApplyDamage(creep.HP);            // something else gets there first
        scene.RunSeconds(2 * ShootObjectTestScene::kFrame);
        ASSERT_TRUE(ShootObjectTestScene::IsParked(*spawned));

        // The only instance: the next spawn is the same object, a full-health creep of a new wave.
        ASSERT_EQ(ObjectPoolManager::Spawn(&creepTemplate, nextSpawn, glm::quat(1, 0, 0, 0)), spawned);
        creep.defaultHP = kFullHP;
        creep.Init();
        scene.RunUntilParked(shot.GetGameObject());
        ASSERT_TRUE(shot.hit);
        EXPECT_FALSE(creep.IsDestroyed());
        EXPECT_FLOAT_EQ(creep.HP, kFullHP);
        EXPECT_EQ(DamagedCount(creep), 1);  // the kill of the last life only
        EXPECT_LT(glm::distance(shot.attInstance.impactPoint, fellAt), 1e-4f);
        creep.ApplyDamage(creep.HP);  // the new life ends as lives do: back to the pool
        scene.RunSeconds(2 * ShootObjectTestScene::kFrame);
        EXPECT_TRUE(ShootObjectTestScene::IsParked(*spawned));
        DestroyImmediate(tower.GetGameObject());
    }
}

TEST_F(ShootObjectScenarioTest, FirstPersonKindsFindTheCreepTheyHit) {
    for (const char* kind : {"FPSProjectile", "FPSEffect"}) {
        SCOPED_TRACE(kind);
        damaged.clear();  // a new unit may take the address of the last one
        Unit& creep = scene.AddCreep("Creep", {0, 0, 10});
        ShootObject& shot = FireFPS(kind);
        scene.RunUntilParked(shot.GetGameObject());
        EXPECT_TRUE(ShootObjectTestScene::IsParked(shot.GetGameObject()));
        EXPECT_EQ(DamagedCount(creep), 1);
        EXPECT_FLOAT_EQ(creep.HP, kFullHP - kDamage);
        EXPECT_EQ(shot.attInstance.tgtUnit.Get(), &creep);
        DestroyImmediate(creep.GetGameObject());
    }
}

TEST_F(ShootObjectScenarioTest, FirstPersonShotStoppedByATowerHarmsNeither) {
    for (const char* kind : {"FPSProjectile", "FPSEffect"}) {
        SCOPED_TRACE(kind);
        damaged.clear();  // a new unit may take the address of the last one
        Unit& tower = scene.AddTower("Tower", {0, 0, 5});
        Unit& creep = scene.AddCreep("Creep", {0, 0, 10});
        ShootObject& shot = FireFPS(kind);
        const double took = scene.RunUntilParked(shot.GetGameObject());
        EXPECT_LT(took, 1.0);  // it ended at the tower
        EXPECT_EQ(DamagedCount(tower) + DamagedCount(creep), 0);
        DestroyImmediate(tower.GetGameObject());
        DestroyImmediate(creep.GetGameObject());
    }
}

TEST_F(ShootObjectScenarioTest, FirstPersonProjectileTouchingNothingDisappearsAfterFiveSeconds) {
    ShootObject& shot = FireFPS("FPSProjectile");
    scene.RunSeconds(4.9);
    EXPECT_FALSE(ShootObjectTestScene::IsParked(shot.GetGameObject()));
    scene.RunSeconds(0.2);
    EXPECT_TRUE(ShootObjectTestScene::IsParked(shot.GetGameObject()));
}

TEST_F(ShootObjectScenarioTest, FirstPersonBeamRestingOnACreepHitsInEveryPass) {
    Unit& creep = scene.AddCreep("Creep", {0, 0, 10});
    GameObject& muzzle = scene.AddMuzzle({0, 0, 0});
    TestWeapon& weapon = muzzle.AddComponent<TestWeapon>();
    GameObject& tmpl = Template("FPSBeam");
    ShootObject& beam = scene.Spawn(tmpl, muzzle);
    beam.beamDuration = 0.25f;  // 13 passes of 0.02 s: the last starts at 0.24 s
    AttackInstance attack;
    attack.srcWeapon = &weapon;
    beam.ShootFPS(attack, &muzzle);
    EXPECT_EQ(beam.GetTransform().GetParent(), &muzzle.GetTransform());
    // The line ends where the cast sphere (radius 0.1) met the creep's surface.
    EXPECT_NEAR(beam.lineList.at(0)->GetPosition(1).z, 10 - 0.5f - 0.1f, 1e-3f);
    scene.RunUntilParked(beam.GetGameObject());
    EXPECT_EQ(DamagedCount(creep), 13);
    EXPECT_FLOAT_EQ(creep.HP, kFullHP - 13 * kDamage);  // one roll, dealt in every pass
    EXPECT_TRUE(ShootObjectTestScene::IsParked(beam.GetGameObject()));
}

TEST_F(ShootObjectScenarioTest, FirstPersonBeamIntoNothingReachesFar) {
    ShootObject& beam = FireFPS("FPSBeam");
    EXPECT_FLOAT_EQ(beam.lineList.at(0)->GetPosition(1).z, 9999);
    scene.RunUntilParked(beam.GetGameObject());
    EXPECT_EQ(beam.GetTransform().GetParent(), &ObjectPoolManager::GetOPMTransform());
}

TEST_F(ShootObjectScenarioTest, FirstPersonSplashGivesEveryCreepNearTheImpactItsOwnRecord) {
    Unit& creep = scene.AddCreep("Creep", {0, 0, 10});
    Unit& near = scene.AddCreep("Near", {1.5f, 0, 10.5f});
    Unit& far = scene.AddCreep("Far", {0, 0, 14});
    Unit& tower = scene.AddTower("Tower", {-1, 0, 10.5f});  // in reach, but no creep
    ShootObject& shot = FireFPS("FPSEffect", 2.5f);
    scene.RunUntilParked(shot.GetGameObject());
    EXPECT_FLOAT_EQ(creep.HP, kFullHP - kDamage);
    EXPECT_FLOAT_EQ(near.HP, kFullHP - kDamage);
    EXPECT_FLOAT_EQ(far.HP, kFullHP);
    EXPECT_FLOAT_EQ(tower.HP, kFullHP);
    EXPECT_FALSE(shot.attInstance.processed);  // the carried record is not used
}

}  // namespace
}  // namespace citadel
