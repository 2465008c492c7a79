// The bots on small fields under an overhead camera, as a player sees them. The main field: a straight path along
// x, a one-row platform just beside it, a one-tile platform farther off and a platform beyond every tower's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include <glm/vec3.hpp>

#include "app/BattleBot.h"
#include "app/BotBasic.h"
#include "battle/abilities/AbilityManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/SpawnTestScene.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

// Tile size given to the platforms and the build manager alike, so that both work on the same
// grid.
constexpr float kGrid = 2;

// Adds up a price over its resources, to compare it with the gold held in resource 0.
int Total(const std::vector<int>& price) { return std::accumulate(price.begin(), price.end(), 0); }

// Sets up one resource, a camera and a build manager around a field that a derived fixture can
// replace without repeating the rest.
class BattleBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Add<GameControl>("GameControl", [](GameControl& control) { control.playerLife = 20; });
        ResourceManager& resources = scene.Add<ResourceManager>("Resources");
        ResourceManager::instance.Set(resources);
        resources.rscList.resize(1);
        GameObject& eye = GameObject::Create("Camera");
        // Pitched by 90 degrees from a height of 30, the camera looks straight down on the field.
        eye.GetTransform().SetPositionAndRotation({0, 30, 0}, EulerDegrees(90, 0, 0));
        Camera& camera = eye.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 20;
        // The platforms and the path must stand before the build manager is added and initialised.
        LayField();
        manager = &scene.Add<BuildManager>("BuildManager", [](BuildManager& m) { m.gridSize = kGrid; });
        manager->Init();
        scene.engine.Frame(test::kFrame);
    }

    // Called from `SetUp` and not from a constructor, so a derived fixture's override is the one
    // that runs.
    virtual void LayField() {
        scene.Platform({0, 0, 3}, 3, 1, kGrid);      // beside
        scene.Platform({6, 0, -3.5f}, 1, 1, kGrid);  // farther
        scene.Platform({0, 0, -18}, 3, 1, kGrid);    // beyond reach: 18 from the path
        Path({{-14, 0, 0}, {14, 0, 0}});
    }
    void Path(const std::vector<glm::vec3>& points) {
        std::vector<GameObject*> waypoints;
        for (const glm::vec3& point : points) waypoints.push_back(&scene.Waypoint(point));
        scene.Path(waypoints).Init();
    }

    // Replaces the amount directly instead of adding to it, so a test knows exactly what the bot
    // can spend.
    void SetGold(int gold) { ResourceManager::instance->rscList[0].value = gold; }
    int Gold() const { return ResourceManager::instance->rscList[0].value; }

    // The towers standing in the scene, previews left out, in scene order.
    std::vector<UnitTower*> Towers() {
        std::vector<UnitTower*> towers;
        for (UnitTower* tower : scene.engine.Scenes().FindObjectsOfType<UnitTower>())
            if (!tower->isSampleTower && !tower->IsDestroyed()) towers.push_back(tower);
        return towers;
    }

    // The price the build button shows for the cheapest tower that shoots.
    int CheapestAttackerPrice() const {
        // Starts above the prices in play, so the first shooter found replaces it. A list without
        // shooters would return this number itself.
        int cheapest = 1 << 30;
        for (const Ref<GameObject>& entry : manager->GetTowerList()) {
            const UnitTower* tower = UnitTower::Of(entry);
            // Other tower types are passed over, as the basic bot is expected to start with a
            // shooter. The price is read from the sample tower and not from the list entry.
            if (tower && (tower->type == _TowerType::Turret || tower->type == _TowerType::AOE))
                cheapest = std::min(cheapest, Total(manager->GetSampleTower(*tower)->GetCost()));
        }
        return cheapest;
    }

    test::PathTestScene scene;
    BuildManager* manager = nullptr;
};

// A path turning a corner: one tile inside the corner, 3 from both legs, and one nearer to a straight stretch.
class BattleBotCornerTest : public BattleBotTest {
protected:
    void LayField() override {
        scene.Platform({-3, 0, 3}, 1, 1, kGrid);
        // This tile is 2.5 from the first leg but 8 from the second, while the other is 3 from
        // both. A bot that simply took the tile nearest to the path would choose this one and fail
        // the test.
        scene.Platform({-8, 0, 2.5f}, 1, 1, kGrid);
        Path({{-14, 0, 0}, {0, 0, 0}, {0, 0, 14}});
    }
};

TEST_F(BattleBotCornerTest, BasicPrefersTheTileThatReachesMoreOfThePath) {
    // Gold for a single tower forces a choice between the two tiles.
    SetGold(CheapestAttackerPrice());
    BattleBot::Add("basic");
    scene.RunSeconds(0.5);
    const std::vector<UnitTower*> towers = Towers();
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_NEAR(towers[0]->GetPosition().x, -3, 1e-3) << "inside the corner both legs are in reach";
}

TEST_F(BattleBotTest, BasicBuildsTheCheapestShooterOnTheTileReachingMostPath) {
    const int price = CheapestAttackerPrice();
    // At a price of 35 this gives 35 + 17 = 52 gold, and 17 remain after one tower. The check
    // below rounds the half the same way, so odd prices work too.
    SetGold(price + price / 2);
    BattleBot::Add("basic");
    scene.RunSeconds(0.5);

    const std::vector<UnitTower*> towers = Towers();
    ASSERT_EQ(towers.size(), 1u) << "half a price more buys nothing else";
    EXPECT_TRUE(towers[0]->type == _TowerType::Turret || towers[0]->type == _TowerType::AOE);
    EXPECT_EQ(Total(towers[0]->value), price);
    EXPECT_NEAR(towers[0]->GetPosition().z, 3, 1e-3) << "the row beside the path, not the tile farther off";
    EXPECT_EQ(Gold(), price / 2);
}

TEST_F(BattleBotTest, BasicFillsTheTilesInReachThenUpgradesTheCheapest) {
    const int price = CheapestAttackerPrice();
    // Five prices for four tiles in reach: the fifth stays unspent only if the bot leaves the far
    // platform alone and does not upgrade yet.
    SetGold(price * 5);
    BattleBot::Add("basic");
    scene.RunSeconds(0.5);
    std::vector<UnitTower*> towers = Towers();
    ASSERT_EQ(towers.size(), 4u) << "three tiles beside the path and the one farther off; none out of reach";
    // The limit of -10 lies between the tile at -3.5, which may be used, and the platform at -18,
    // which may not.
    for (const UnitTower* tower : towers) EXPECT_GT(tower->GetPosition().z, -10) << "out of reach of the path";
    EXPECT_EQ(Gold(), price) << "towers under construction are not upgraded";

    // Without gold no upgrade can start while the towers finish, so all four are still at hand for
    // the price comparison.
    SetGold(0);
    scene.RunSeconds(2.0);  // every tower finishes
    int cheapestUpgrade = 1 << 30;
    for (const UnitTower* tower : towers) {
        ASSERT_FALSE(tower->IsConstructing());
        ASSERT_GT(tower->ReadyToBeUpgrade(), 0) << "the test needs towers with a next level";
        // On a standing tower `GetCost` is the price of its next level, whereas on a sample tower
        // it is the price of building it.
        cheapestUpgrade = std::min(cheapestUpgrade, Total(tower->GetCost()));
    }
    // Exactly one upgrade's worth: the gold reaches 0 only if the bot picks the cheapest one.
    SetGold(cheapestUpgrade);
    scene.RunSeconds(1.0);
    towers = Towers();  // an upgrade into another tower replaces the one upgraded
    ASSERT_EQ(towers.size(), 4u);
    EXPECT_EQ(std::count_if(towers.begin(), towers.end(), [](const UnitTower* t) { return t->GetLevel() == 2; }), 1);
    EXPECT_EQ(Gold(), 0) << "with every tile taken the money goes into the cheapest upgrade";
}

TEST_F(BattleBotTest, BasicFiresTheAtomBombOverTheDensestGroupOnceItCanPay) {
    // With a rate of 0 no energy comes in over time, so the moment the bot can pay is set by
    // `GainEnergy` below.
    AbilityManager& abilities = scene.Add<AbilityManager>("Abilities", [](AbilityManager& m) { m.energyRate = 0; });
    abilities.Init();
    Ability bomb;
    bomb.cost = 50;
    bomb.aoeRadius = 2;
    // Equal bounds take the chance out of the damage: each creep hit goes from 100 to exactly 70.
    bomb.effect.damageMin = bomb.effect.damageMax = 30;
    abilities.abilityList = {bomb};
    const auto creepAt = [](glm::vec3 at) -> UnitCreep& {
        GameObject& object = GameObject::Create("Creep");
        // Kept inactive until the layer, collider, stats and health are set, so the creep does not
        // enter play half built.
        object.SetActive(false);
        object.layer = Citadel::GetLayerCreep();
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        UnitCreep& creep = object.AddComponent<UnitCreep>();
        creep.stats.emplace_back();
        creep.HP = 100;
        object.SetActive(true);
        return creep;
    };
    UnitCreep& alone = creepAt({-10, 0, 8});
    // The three stand at most about 1.41 apart, within the bomb's radius of 2, so one shot can hit
    // them all. The lone creep is 20 away along x.
    const std::vector<UnitCreep*> group{&creepAt({10, 0, 8}), &creepAt({11, 0, 8}), &creepAt({10, 0, 9})};
    BattleBot::Add("basic");
    scene.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(group[0]->HP, 100) << "no energy to pay with";
    // Exactly the bomb's cost, so the energy is back at 0 after a single shot.
    AbilityManager::GainEnergy(50);
    scene.RunSeconds(1.5);
    for (const UnitCreep* creep : group) EXPECT_FLOAT_EQ(creep->HP, 70);
    EXPECT_FLOAT_EQ(alone.HP, 100);
    EXPECT_EQ(AbilityManager::GetEnergy(), 0);
}

TEST_F(BattleBotTest, NoneBuildsNothing) {
    // Plenty of gold, so that an empty field shows the bot's restraint and not a lack of money.
    SetGold(100000);
    BattleBot::Add("none");
    scene.RunSeconds(3.0);
    EXPECT_TRUE(Towers().empty());
    EXPECT_EQ(Gold(), 100000);
}

TEST_F(BattleBotTest, BasicWithoutACameraSaysSoOnceAndBuildsNothing) {
    // The fixture has no other camera, so switching this one off leaves the bot without a view.
    Camera::main()->GetGameObject().SetActive(false);
    SetGold(100000);
    // The capture starts before the bot is added, so that a message from its very first decision
    // is counted.
    LogCapture log;
    BattleBot::Add("basic");
    scene.RunSeconds(3.0);
    EXPECT_TRUE(Towers().empty());
    EXPECT_EQ(log.Count(BotBasic::noCameraText), 1u);
}

TEST_F(BattleBotTest, UnknownNamesMakeNoBot) {
    // "Basic" differs from a known name only in its capital: names must match exactly.
    for (const char* name : {"", "Basic", "greedy"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BattleBot::Add(name), nullptr);
    }
    EXPECT_EQ(BattleBot::Names(), (std::vector<std::string>{"basic", "none"}));
}

// Wave calls: the first at the bot's first decision, later ones only when the spawn manager offers them.
struct WaveCallCase {
    const char* name;
    _SpawnMode mode;
    bool allowSkip;
    double seconds;  // after the first wave started
    bool killWaves;  // the creeps of each wave die at once
    std::vector<int> waves;
};
// The expected list holds all waves heard since the battle began, the first included. The battle
// has three waves, so {1, 2, 3} means that each was called.
const WaveCallCase waveCallCases[] = {
    {"round: the next wave once the last is cleared", _SpawnMode::Round, false, 2.2, true, {1, 2, 3}},
    {"round: not while creeps are in play", _SpawnMode::Round, false, 3, false, {1}},
    {"timer with early calls: each as soon as offered", _SpawnMode::Continous, true, 2.2, false, {1, 2, 3}},
    {"timer without early calls: left to the timer", _SpawnMode::Continous, false, 5, false, {1}},
};

TEST(BattleBotWaveTest, CallsTheNextWaveWhenItIsOffered) {
    for (const WaveCallCase& c : waveCallCases) {
        SCOPED_TRACE(c.name);
        test::SpawnTestScene battle;
        // Made anew for each case and before the bot, so it hears the first wave and nothing from
        // the case before.
        test::SpawnAnnouncements heard;
        battle.AddManager([&](SpawnManager& m) {
            m.spawnMode = c.mode;
            m.allowSkip = c.allowSkip;
            m.waveList.assign(3, test::SpawnTestScene::WaveOf({test::SpawnTestScene::Group(*battle.creep, 1)}));
        });
        // This bot calls waves but builds no towers, so creeps die early only where the case kills
        // them.
        BattleBot::Add("none");
        battle.RunSeconds(0.1);
        // The first call must come within the first 0.1 seconds, in every mode.
        EXPECT_EQ(heard.newWave, (std::vector<int>{1}));
        for (double t = 0; t < c.seconds; t += 0.1) {
            // Killing before each step clears what the last step spawned, so a round can end and
            // the next wave be offered.
            if (c.killWaves) battle.KillAll();
            battle.RunSeconds(0.1);
        }
        EXPECT_EQ(heard.newWave, c.waves);
    }
}

}  // namespace
}  // namespace citadel
