/*
 * Plays small battles to check how abilities are paid for, cooled down, aimed and landed. A test
 * makes a manager with the abilities it needs, places units, then alternates between calls to
 * AbilityManager's static functions and Run, which lets frames pass so that energy, cooldowns and
 * effects move on. AbilityTargetingTest adds a camera and a ground, so that the mouse can aim
 * through the real input path. Because the static functions answer for the manager in the scene, a
 * manager has to exist before they are asked anything.
 */
#include "battle/abilities/AbilityManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/abilities/PerkManager.h"
#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/field/FieldViews.h"
#include "battle/units/Unit.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// An area ability of radius 2 that costs 50, cools down 10 s and deals 30 at once.
Ability Blast() {
    Ability ab;
    // Perk modifiers name an ability by this ID, while SelectAbility and GetAbilityCurrentCD take
    // its place in the list. The tests therefore pass 0 for an ability whose ID is 7.
    ab.ID = 7;
    ab.name = "Blast";
    ab.cost = 50;
    ab.cooldown = 10;
    ab.aoeRadius = 2;
    // Equal ends leave the roll no room, so a unit of 100 HP is left with exactly 70.
    ab.effect.damageMin = ab.effect.damageMax = 30;
    return ab;
}

// A manager holding only `abilities`, with `energy` and no regeneration unless a test asks for it.
class AbilityManagerTest : public ::testing::Test {
protected:
    // Input and time scale are global and outlive the scene. A test that stops at a failed ASSERT
    // while paused or with a button down would otherwise hand that state to the next one.
    void TearDown() override {
        Input::Reset();
        Time::SetTimeScale(1);
    }

    // The default energy of 1000 keeps the price out of the way for tests about something else.
    // The returned reference belongs to the scene.
    AbilityManager& MakeManager(std::vector<Ability> abilities, float energy = 1000) {
        AbilityManager& manager = scene.Add<AbilityManager>("Abilities", [&](AbilityManager& m) {
            m.energyRate = 0;
            m.energy = energy;
            // Stays null in this fixture; AbilityTargetingTest fills it in its SetUp, which runs
            // before a test body calls MakeManager.
            m.defaultIndicator = indicatorTemplate;
        });
        manager.Init();
        // Set after Init, so that whatever list Init left is replaced. The new abilities have
        // missed that call and are initialised one by one below.
        manager.abilityList = std::move(abilities);
        for (Ability& ab : manager.abilityList) ab.Init(manager.GetTransform());
        return manager;
    }

    // Makes a unit with a ball of radius 0.5 around it, so blasts and the pointer have something
    // to hit. The layer alone decides its side: the tower layer gives a tower, any other one a
    // creep.
    static Unit& Place(int layer, glm::vec3 at, float hp = 100) {
        GameObject& object = GameObject::Create("Unit");
        // Built while inactive and switched on last, so the unit becomes active only with its
        // collider, stats, HP and side in place.
        object.SetActive(false);
        object.layer = layer;
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        Unit& unit = object.AddComponent<Unit>();
        unit.stats.emplace_back();
        unit.defaultHP = unit.HP = hp;
        unit.isCreep = layer != Citadel::GetLayerTower();
        unit.isTower = !unit.isCreep;
        object.SetActive(true);
        return unit;
    }

    void Run(double seconds) { scene.RunSeconds(seconds); }

    BattleTestScene scene;
    GameObject* indicatorTemplate = nullptr;
};

// At 10 a second the energy is near 10 after one second. It reaches the cap of 25 at 2.5 s and
// spends the rest of the four seconds there, yet the event comes once and not on every full frame.
TEST_F(AbilityManagerTest, EnergyGrowsByTheRateAndStopsAtTheCapOnce) {
    AbilityManager& manager = MakeManager({}, 0);
    manager.energyRate = 10;
    manager.fullEnergy = 25;
    int fullEvents = 0;
    const Subscription sub = Citadel::onEnergyFullE.Subscribe([&] { ++fullEvents; });
    Run(1);
    EXPECT_NEAR(AbilityManager::GetEnergy(), 10, 0.2f);
    Run(3);
    EXPECT_EQ(AbilityManager::GetEnergy(), 25);
    EXPECT_EQ(fullEvents, 1);
    AbilityManager::GainEnergy(5);
    EXPECT_EQ(AbilityManager::GetEnergy(), 25) << "kills and waves pay up to the cap";
}

TEST_F(AbilityManagerTest, PerksRaiseTheCapAndRateAndAnOnlyOnSpawnManagerWaitsForTheBattle) {
    PerkManager& perks = scene.Add<PerkManager>("Perks");
    perks.energyCap = 50;
    perks.energyRegen = 3;
    AbilityManager& manager = MakeManager({}, 0);
    manager.energyRate = 2;
    manager.onlyChargeOnSpawn = true;
    // The perk's 50 comes on top of the manager's own 100, and its 3 on top of the rate 2.
    EXPECT_EQ(AbilityManager::GetEnergyFull(), 150);
    EXPECT_EQ(AbilityManager::GetEnergyRate(), 5);
    Run(2);
    EXPECT_EQ(AbilityManager::GetEnergy(), 0) << "no battle has started";
    // The two seconds spent waiting are not made up: the energy starts from 0 and two seconds at 5
    // give 10.
    manager.onlyChargeOnSpawn = false;
    Run(2);
    EXPECT_NEAR(AbilityManager::GetEnergy(), 10, 0.2f);
}

TEST_F(AbilityManagerTest, RefusalsComeInTheirOrderAndAPerkCutsTheCost) {
    // One ability that can be refused for all three reasons. Clearing them one at a time shows
    // which reason is reported first: energy, then cooldown, then the use limit.
    Ability limited = Blast();
    limited.requireTargetSelection = false;
    limited.maxUseCount = 1;
    limited.cooldown = 1;
    MakeManager({limited}, 49.5f);
    EXPECT_EQ(AbilityManager::SelectAbility(0), Ability::insufficientEnergyText);
    // This manager arrives after the ability was initialised and still changes its price, so perks
    // count at the time of use. The price becomes 50 x (1 - 0.1) = 45, which 49.5 covers.
    PerkManager& perks = scene.Add<PerkManager>("Perks");
    perks.globalAbilityModifier.cost = 0.1f;
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 4.5f) << "45 paid";
    EXPECT_EQ((*AbilityManager::GetAbilityList())[0].usedRemained, 0);
    // Needed to get past the energy check: the 4.5 left would be refused for the price before the
    // cooldown is looked at.
    AbilityManager::GainEnergy(100);
    EXPECT_EQ(AbilityManager::SelectAbility(0), Ability::onCooldownText);
    Run(1.5);
    EXPECT_EQ(AbilityManager::SelectAbility(0), Ability::usageLimitText) << "even after the cooldown";
}

// Energy sums stay finite however far the perks push them: an infinite cap or refund would leave the energy infinite
// (and the next price NaN), and a cost beyond an int was an undefined conversion.
TEST_F(AbilityManagerTest, EnergySumsStopAtTheEndsOfTheirRange) {
    constexpr float kMost = std::numeric_limits<float>::max();
    PerkManager& perks = scene.Add<PerkManager>("Perks");
    perks.energyCap = kMost;
    perks.energyRegen = kMost;
    Ability refund = Blast();
    refund.requireTargetSelection = false;
    refund.cost = std::numeric_limits<int>::max();
    AbilityManager& manager = MakeManager({refund}, 0);
    // The manager's own cap and rate are already the largest float, and the perks add as much
    // again; a plain sum would be infinite.
    manager.fullEnergy = kMost;
    manager.energyRate = kMost;
    EXPECT_EQ(AbilityManager::GetEnergyFull(), kMost);
    EXPECT_EQ(AbilityManager::GetEnergyRate(), kMost);
    AbilityManager::GainEnergy(std::numeric_limits<int>::max());
    AbilityManager::GainEnergy(std::numeric_limits<int>::max());
    // As a float the largest int becomes 2^31. Two of them make 2^32, which a float holds exactly,
    // so comparing for equality is fine here.
    EXPECT_EQ(AbilityManager::GetEnergy(), 2.0f * static_cast<float>(std::numeric_limits<int>::max()));
    perks.globalAbilityModifier.cost = kMost;  // a cut of far more than the whole cost: the use pays energy back
    // A cost of about 2^31 times one minus a huge cut lies far below the range of int, so it stops
    // at the lowest int.
    EXPECT_EQ((*AbilityManager::GetAbilityList())[0].GetCost(), std::numeric_limits<int>::min());
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    EXPECT_EQ(AbilityManager::GetEnergy(), kMost);
    // Charging goes on at the largest rate during these frames, and the energy has to stay the
    // largest finite float.
    Run(0.1);
    EXPECT_EQ(AbilityManager::GetEnergy(), kMost);
}

TEST_F(AbilityManagerTest, CooldownRunsInGameTimeAndRaisesReadyAtItsEnd) {
    Ability instant = Blast();
    instant.requireTargetSelection = false;
    MakeManager({instant});
    int ready = 0;
    const Subscription sub = Citadel::onAbilityReadyE.Subscribe([&](Ability&) { ++ready; });
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    EXPECT_FLOAT_EQ(AbilityManager::GetAbilityCurrentCD(0), 10);
    // Frames still run at scale 0, but no game time passes in them, so the cooldown must stand
    // still.
    Time::SetTimeScale(0);
    Run(3);
    EXPECT_FLOAT_EQ(AbilityManager::GetAbilityCurrentCD(0), 10) << "paused";
    Time::SetTimeScale(1);
    // 9.9 s and then 0.2 s more put the end of the 10 s cooldown between two checks: not ready at
    // 9.9, ready once at 10.1.
    Run(9.9);
    EXPECT_GT(AbilityManager::GetAbilityCurrentCD(0), 0);
    EXPECT_EQ(ready, 0);
    Run(0.2);
    EXPECT_LE(AbilityManager::GetAbilityCurrentCD(0), 0);
    EXPECT_EQ(ready, 1);
}

TEST_F(AbilityManagerTest, AnAreaBlastHitsOnlyTheUnitsWithinItsPerkWidenedRadius) {
    PerkManager& perks = scene.Add<PerkManager>("Perks");
    // Applies only to the ability whose ID it carries, unlike globalAbilityModifier.
    PerkAbilityModifier& own = perks.abilityModifierList.emplace_back();
    own.abilityID = 7;
    own.aoeRadius = 0.5f;
    AbilityManager& manager = MakeManager({Blast()});
    // The near edge of a unit at 2.9 lies at 2.4, beyond the plain radius of 2, so a hit there can
    // only come from the perk. The unit at 3.2 marks where the widened blast has to end.
    Unit& inside = Place(Citadel::GetLayerCreep(), {2.9f, 0, 0});
    // Flyers have a layer of their own, and the blast must look for that one as well.
    Unit& flyer = Place(Citadel::GetLayerCreepF(), {0, 0, -2.9f});
    Unit& outside = Place(Citadel::GetLayerCreep(), {3.2f, 0, 0});
    // Called directly with a point, which skips selecting and aiming.
    AbilityManager::ActivateAbility(manager.abilityList[0], {0, 0, 0});
    Run(kFrame * 2);
    EXPECT_FLOAT_EQ(inside.HP, 70);
    EXPECT_FLOAT_EQ(flyer.HP, 70);
    EXPECT_FLOAT_EQ(outside.HP, 100);
}

TEST_F(AbilityManagerTest, TheEffectLandsAfterItsDelayAndAMapWideAbilityReachesEveryUnit) {
    Ability cry = Blast();
    // Without a target to select, the ability has no centre. Both units stand far outside
    // aoeRadius 2 and are reached all the same.
    cry.requireTargetSelection = false;
    cry.effectDelay = 1;
    cry.effect.duration = 5;
    // One effect serves both sides: the creep takes the damage and the slow, the tower the buff.
    cry.effect.damageBuff = 0.5f;
    cry.effect.slow = Slow(0.5f, 5);
    MakeManager({cry});
    Unit& farCreep = Place(Citadel::GetLayerCreep(), {80, 0, 80});
    Unit& tower = Place(Citadel::GetLayerTower(), {-60, 0, 10});
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Run(0.9);
    EXPECT_FLOAT_EQ(farCreep.HP, 100) << "not yet";
    // 1.1 s have now passed, just over the delay of 1 s.
    Run(0.2);
    EXPECT_FLOAT_EQ(farCreep.HP, 70);
    EXPECT_FLOAT_EQ(farCreep.slowMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(tower.dmgABMul, 0.5f);
    // The effect landed at about 1 s and lasts 5 s, so at 6.1 s it has just ended. The two values
    // rest at different numbers: a bonus at 0, a multiplier at 1.
    Run(5);
    EXPECT_FLOAT_EQ(tower.dmgABMul, 0) << "the buff expired";
    EXPECT_FLOAT_EQ(farCreep.slowMultiplier, 1);
}

// A top-down camera over terrain, a creep at (4, 0, 0); the mouse aims.
class AbilityTargetingTest : public AbilityManagerTest {
protected:
    void SetUp() override {
        camera = &test::AddTopDownCamera();
        // Fetched here because MakeManager hands it to the manager afterwards.
        indicatorTemplate = Content::GetTemplate("Effects/AbilityIndicator");
        GameObject& ground = GameObject::Create("Ground");
        ground.layer = Citadel::GetLayerTerrain();
        // The scale stretches the box to 100 x 0.1 x 100 around the origin. Points the tests aim
        // at within about 50 hit terrain, while x = 400 misses it.
        ground.GetTransform().SetLocalScale({100, 1, 100});
        ground.AddComponent<BoxCollider>().size = {1, 0.1f, 1};
    }

    // Only moves the mouse. The manager notices at the next frame, so a test runs frames between
    // pointing and clicking.
    void PointAt(glm::vec3 world) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        Input::SetMousePosition({screen.x, screen.y});
    }
    // The button is down for one whole frame and then let go, as a player's click would be; the
    // frames after it let the manager act. Button 0 fires and button 1 leaves the mode.
    void Click(int button) {
        Input::PressMouseButton(button);
        Run(kFrame);
        Input::ReleaseMouseButton(button);
        Run(kFrame * 3);
    }

    Camera* camera = nullptr;
};

TEST_F(AbilityTargetingTest, AClickFiresAtThePointerAndTheOtherWaysOutCostNothing) {
    MakeManager({Blast()}, 200);
    Unit& creep = Place(Citadel::GetLayerCreep(), {4, 0, 0});
    std::vector<bool> modes;
    const Subscription sub = Citadel::onAbilitySelectingTargetE.Subscribe([&](bool flag) { modes.push_back(flag); });

    // Three ways out, a right click, Escape and a direct call, each from a fresh selection. The
    // list of modes then shows exactly one event for entering and one for leaving every time.
    for (const std::function<void()>& leave :
         std::vector<std::function<void()>>{[&] { Click(1); },
                                            [&] {
                                                Input::PressKey(_KeyCode::Escape);
                                                Run(kFrame);
                                                Input::ReleaseKey(_KeyCode::Escape);
                                                Run(kFrame * 3);
                                            },
                                            [&] {
                                                AbilityManager::ExitSelectingTargetMode();
                                                Run(kFrame * 3);
                                            }}) {
        ASSERT_EQ(AbilityManager::SelectAbility(0), "");
        Run(kFrame * 3);
        EXPECT_TRUE(AbilityManager::IsSelectingTarget());
        leave();
        EXPECT_FALSE(AbilityManager::IsSelectingTarget());
    }
    EXPECT_EQ(AbilityManager::GetEnergy(), 200) << "leaving costs nothing";
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false, true, false}));

    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Run(kFrame * 3);
    // One unit beside the creep at 4, so the hit below comes from the radius and not from pointing
    // at it.
    PointAt({5, 0, 0});
    Run(kFrame * 2);
    const GameObject* marker = AbilityManager::GetInstance()->defaultIndicator.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsActive());
    EXPECT_NEAR(marker->GetTransform().GetPosition().x, 5, 0.05f);
    // The scale is a diameter, twice the radius of 2.
    EXPECT_NEAR(marker->GetTransform().GetLocalScale().x, 4, 1e-4f) << "the default marker spans the blast";
    Click(0);
    EXPECT_EQ(AbilityManager::GetEnergy(), 150);
    EXPECT_FALSE(marker->IsActive());
    EXPECT_FALSE(AbilityManager::IsSelectingTarget());
    EXPECT_FLOAT_EQ(creep.HP, 70) << "the creep stood within 2 of the click";
}

TEST_F(AbilityTargetingTest, ASingleUnitAbilityTakesTheUnitUnderThePointerAndRefusesBareGround) {
    Ability bolt = Blast();
    bolt.singleUnitTargeting = true;
    MakeManager({bolt}, 200);
    Unit& creep = Place(Citadel::GetLayerCreep(), {4, 0, 0});
    // Stands 0.8 from the creep, well within Blast's radius of 2. If the ability still struck an
    // area, this unit would lose HP as well.
    Unit& bystander = Place(Citadel::GetLayerCreep(), {4.8f, 0, 0});
    std::vector<std::string> messages;
    const Subscription sub =
        Citadel::onGameMessageE.Subscribe([&](const std::string& msg) { messages.push_back(msg); });
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Run(kFrame * 3);
    // On the ground but away from both units, so the click has a point and no unit.
    PointAt({-6, 0, 3});
    Run(kFrame * 2);
    Click(0);
    EXPECT_EQ(messages, (std::vector<std::string>{AbilityManager::invalidTargetText}));
    EXPECT_TRUE(AbilityManager::IsSelectingTarget()) << "the player aims again";
    PointAt({4, 0, 0});
    Run(kFrame * 2);
    Click(0);
    EXPECT_FLOAT_EQ(creep.HP, 70);
    EXPECT_FLOAT_EQ(bystander.HP, 100) << "only the picked unit";
    // Only the second click was paid for: 200 - 50.
    EXPECT_EQ(AbilityManager::GetEnergy(), 150);
}

TEST_F(AbilityTargetingTest, AUnitPickedAndGoneBeforeTheClickIsNoPick) {
    Ability bolt = Blast();
    bolt.singleUnitTargeting = true;
    MakeManager({bolt}, 200);
    Unit& creep = Place(Citadel::GetLayerCreep(), {4, 0, 0});
    Unit& bystander = Place(Citadel::GetLayerCreep(), {4.8f, 0, 0});
    std::vector<std::string> messages;
    const Subscription sub =
        Citadel::onGameMessageE.Subscribe([&](const std::string& msg) { messages.push_back(msg); });
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Run(kFrame * 3);
    PointAt({4, 0, 0});
    Run(kFrame * 2);
    PointAt({400, 0, 0});  // past the ground: nothing under the pointer, the pick stays
    Run(kFrame * 2);
    creep.GetGameObject().SetActive(false);  // back in the pool, as a new life
    // The object itself lives on, so a pointer to it would still look valid. Renew makes it count
    // as another unit, and the remembered pick must no longer match.
    creep.GetGameObject().Renew();
    // The click finds neither the old pick nor a unit under the pointer: it is refused with the
    // message, takes no energy and leaves the player aiming.
    Click(0);
    EXPECT_EQ(messages, (std::vector<std::string>{AbilityManager::invalidTargetText}));
    EXPECT_TRUE(AbilityManager::IsSelectingTarget());
    EXPECT_EQ(AbilityManager::GetEnergy(), 200);
    EXPECT_FLOAT_EQ(bystander.HP, 100);
}

}  // namespace
}  // namespace citadel
