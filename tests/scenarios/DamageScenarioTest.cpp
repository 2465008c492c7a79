// A frost coil and a training dummy on a firing range written as content: the coil's hits are resolved against
// the stored damage table and land on the dummy over time, with their slow and damage over time, until an
// ability finishes the dummy off and the pool takes it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/AttackInstance.h"
#include "battle/units/DamageTable.h"
#include "battle/units/DamageTableDB.h"
#include "battle/units/Unit.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlate = 1;   // the dummy's armor
constexpr int kEnergy = 2;  // the coil's damage

constexpr char kDummy[] = R"({
  "name": "Dummy",
  "components": [
    { "type": "Unit", "unitName": "Dummy", "defaultHP": 200, "defaultShield": 20, "shieldRegenRate": 0,
      "HPRegenRate": 0, "armorType": 1, "targetPoint": "Chest", "stats": [ {} ] }
  ],
  "children": [ { "name": "Chest", "position": [0, 1.5, 0] } ]
})";

constexpr char kRange[] = R"({
  "objects": [
    { "name": "ObjectPoolManager", "components": [ { "type": "ObjectPoolManager" } ] },
    { "name": "DamageTable", "components": [ { "type": "DamageTable" } ] },
    { "name": "Frost Coil", "position": [0, 0, -6],
      "components": [
        { "type": "Unit", "unitName": "Frost Coil", "damageType": 2,
          "stats": [ { "damageMin": 10, "damageMax": 10, "hit": 1, "cooldown": 1,
                       "slow": { "duration": 2, "slowMultiplier": 0.5 },
                       "dot": { "duration": 3, "interval": 1, "value": 4 } } ] }
      ] }
  ]
})";

class DamageScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = Content::Root();
        // A folder of its own: other checkouts on the machine may run the same test at the same time.
        ASSERT_FALSE(scratch.Path().empty());
        root = scratch.Path();
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs" / "Targets");
        std::filesystem::create_directories(root / "DB_Citadel");
        std::filesystem::copy_file(savedRoot / "DB_Citadel" / "DamageTableDB.json",
                                   root / "DB_Citadel" / "DamageTableDB.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(root / "prefabs" / "Targets" / "Dummy.json") << kDummy;
        std::ofstream(root / "scenes" / "Firing Range.json") << kRange;
        Content::SetRoot(root);

        Random::InitState(7);
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Firing Range"), "");
        engine.Frame(kFrame);
        coil = FindUnit("Frost Coil");
        GameObject* dummyTemplate = Content::GetTemplate("Targets/Dummy");
        ASSERT_NE(dummyTemplate, nullptr);
        ObjectPoolManager::New(dummyTemplate, 1);
        GameObject* spawned = ObjectPoolManager::Spawn(dummyTemplate, {0, 0, 4}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(spawned, nullptr);
        dummy = spawned->GetComponent<Unit>();
        ASSERT_NE(coil, nullptr);
        ASSERT_NE(dummy, nullptr);
        coil->Init();
        dummy->Init();
    }
    void TearDown() override { Content::SetRoot(savedRoot); }

    Unit* FindUnit(const std::string& name) {
        GameObject* object = engine.Scenes().GetActiveScene()->FindByPath(name);
        return object ? object->GetComponent<Unit>() : nullptr;
    }

    void Fire() {
        AttackInstance attack(coil, dummy);
        attack.Process();
        dummy->ApplyEffect(attack);
    }
    // Runs on until `gameTime` seconds after the first hit.
    void RunUntil(double gameTime) { engine.RunFor(start + gameTime - Time::GameTime(), kFrame); }

    Engine engine;
    LogCapture log;
    std::filesystem::path savedRoot;
    test::ScratchDirectory scratch;
    std::filesystem::path root;
    Unit* coil = nullptr;
    Unit* dummy = nullptr;
    double start = 0;
    int hits = 0;
    Subscription damagedSub = Citadel::onUnitDamagedE.Subscribe([this](Unit&) { ++hits; });
};

TEST_F(DamageScenarioTest, HitsSlowAndBurnTheDummyUntilAnAbilityFinishesIt) {
    const float modifier = DamageTable::GetModifier(kPlate, kEnergy);
    ASSERT_GT(DamageTable::GetAllArmorType().size(), static_cast<size_t>(kPlate)) << "the stored table was loaded";
    // The numbers below assume energy bites plate harder, but one hit does not take a full shield.
    ASSERT_GT(modifier, 1);
    ASSERT_LT(modifier, 2);
    const float damage = 10 * modifier;
    ASSERT_EQ(dummy->GetTargetT()->name, "Chest");
    EXPECT_EQ(dummy->HP, 200);
    EXPECT_EQ(dummy->shield, 20);

    start = Time::GameTime();
    Fire();  // t = 0: the shield takes it all; slow until 2, burns at 1, 2, 3
    EXPECT_FLOAT_EQ(dummy->shield, 20 - damage);
    EXPECT_EQ(dummy->HP, 200);
    RunUntil(0.5);
    EXPECT_EQ(dummy->slowMultiplier, 0.5f);
    RunUntil(1.5);
    EXPECT_FLOAT_EQ(dummy->HP, 196);
    EXPECT_FLOAT_EQ(dummy->shield, 20 - damage) << "burning leaves the shield alone";
    RunUntil(2.5);
    EXPECT_FLOAT_EQ(dummy->HP, 192);
    EXPECT_EQ(dummy->slowMultiplier, 1);

    Fire();  // t = 2.5: the rest of the shield, then hit points; a second slow and a second burn
    EXPECT_FLOAT_EQ(dummy->shield, 0);
    EXPECT_FLOAT_EQ(dummy->HP, 192 - (damage - (20 - damage)));
    const float afterSecondHit = dummy->HP;
    RunUntil(3.25);
    EXPECT_EQ(dummy->slowMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(dummy->HP, afterSecondHit - 4) << "the first burn's last tick";
    RunUntil(6);
    EXPECT_FLOAT_EQ(dummy->HP, afterSecondHit - 16) << "and all three of the second's";
    EXPECT_EQ(dummy->slowMultiplier, 1);
    EXPECT_EQ(dummy->shield, 0) << "no shield regeneration in the dummy's template";
    EXPECT_EQ(hits, 2 + 6);

    GameObject& dummyObject = dummy->GetGameObject();
    dummy->ApplyDamage(1000);
    EXPECT_TRUE(dummy->IsDestroyed());
    engine.Frame(kFrame);
    EXPECT_FALSE(dummyObject.IsActiveSelf()) << "parked in its pool";
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

}  // namespace
}  // namespace citadel
