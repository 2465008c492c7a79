// A support tower and two towers loaded from a scene file and run headless: the buff follows the towers as they
// move in and out of its range, an ability widens that range for a while, and its destruction takes it all back.
#include <gtest/gtest.h>

#include <string>

#include "battle/core/Citadel.h"
#include "battle/units/Unit.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Support: range 5, +30 % damage, -20 % cooldown, +50 % range. The two towers: damage 10, cooldown 1, range 8.
const char* const kScene = R"({
  "objects": [
    { "name": "Support", "layer": 29, "position": [0, 0, 0],
      "components": [
        { "type": "SphereCollider", "radius": 0.5 },
        { "type": "Unit", "unitName": "Support", "stats": [
          { "range": 5, "buff": { "damageBuff": 0.3, "cooldownBuff": 0.2, "rangeBuff": 0.5 } } ] } ] },
    { "name": "Cannon", "layer": 29, "position": [3, 0, 0],
      "components": [
        { "type": "SphereCollider", "radius": 0.5 },
        { "type": "Unit", "unitName": "Cannon", "stats": [ { "damageMin": 10, "damageMax": 10, "cooldown": 1, "range": 8 } ] } ] },
    { "name": "Mortar", "layer": 29, "position": [0, 0, 9],
      "components": [
        { "type": "SphereCollider", "radius": 0.5 },
        { "type": "Unit", "unitName": "Mortar", "stats": [ { "damageMin": 10, "damageMax": 10, "cooldown": 1, "range": 8 } ] } ] }
  ]
})";

struct Effective {
    float damage, cooldown, range;
};

class BuffScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("scenes/Buff Yard.json", kScene);
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Buff Yard"), "");
        engine.Frame(kFrame);
        support = Find("Support");
        cannon = Find("Cannon");
        mortar = Find("Mortar");
        ASSERT_TRUE(support && cannon && mortar);
        // What a support tower does once it is set up.
        support->maskTarget = LayerMask::Of(Citadel::GetLayerTower()).bits;
        support->StartRoutine(support->SupportRoutine());
    }
    Unit* Find(const std::string& name) {
        GameObject* object = engine.Scenes().GetActiveScene()->FindByPath(name);
        return object ? object->GetComponent<Unit>() : nullptr;
    }
    static void ExpectEffective(const Unit& unit, Effective expected) {
        SCOPED_TRACE(unit.unitName);
        EXPECT_FLOAT_EQ(unit.GetDamageMin(), expected.damage);
        EXPECT_FLOAT_EQ(unit.GetCooldown(), expected.cooldown);
        EXPECT_FLOAT_EQ(unit.GetRange(), expected.range);
    }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    TempContent content;
    Engine engine;
    Unit* support = nullptr;
    Unit* cannon = nullptr;
    Unit* mortar = nullptr;
    static constexpr Effective kBuffed{13, 0.8f, 12};
    static constexpr Effective kPlain{10, 1, 8};
};

TEST_F(BuffScenarioTest, TheBuffFollowsTheTowersInAndOutOfRange) {
    Run(0.5);
    ExpectEffective(*cannon, kBuffed);
    ExpectEffective(*mortar, kPlain);
    EXPECT_FLOAT_EQ(support->GetRange(), 5) << "it buffs itself, but never its range";
    EXPECT_FLOAT_EQ(support->damageBuffMul, 0.3f);

    cannon->SetPosition({12, 0, 0});
    mortar->SetPosition({0, 0, 4});
    Run(0.5);
    ExpectEffective(*cannon, kPlain);
    ExpectEffective(*mortar, kBuffed);

    // An ability widens the support to 5 x (1 + 1.6) = 13 for three seconds.
    support->ABBuffRange(1.6f, 3);
    Run(0.5);
    ExpectEffective(*cannon, kBuffed);
    Run(3);
    ExpectEffective(*cannon, kPlain);
    ExpectEffective(*mortar, kBuffed);

    // Destroyed, the support takes back what it handed out at once and leaves play after the delay.
    const Ref<Unit> destroyedSupport = support;
    support->Destroyed(1);
    ExpectEffective(*mortar, kPlain);
    EXPECT_FLOAT_EQ(support->damageBuffMul, 0) << "its own buff too";
    Run(1.5);
    EXPECT_FALSE(destroyedSupport);
    ExpectEffective(*mortar, kPlain);
}

}  // namespace
}  // namespace citadel
