#include "battle/abilities/PerkManager.h"
#include "battle/core/ResourceDB.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

class PerkManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    Engine engine;
};

TEST_F(PerkManagerTest, FirstManagerToWakeIsTheInstanceUntilDestroyed) {
    EXPECT_FALSE(PerkManager::instance);
    GameObject& first = GameObject::Create("First");
    PerkManager& manager = first.AddComponent<PerkManager>();
    GameObject& second = GameObject::Create("Second");
    second.AddComponent<PerkManager>();
    EXPECT_EQ(PerkManager::instance.Get(), &manager);
    DestroyImmediate(second);
    EXPECT_EQ(PerkManager::instance.Get(), &manager);
    DestroyImmediate(first);
    EXPECT_FALSE(PerkManager::instance);
}

TEST_F(PerkManagerTest, QueriesAnswerNoBonusWithOrWithoutAManager) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "manager" : "no manager");
        GameObject* object = present ? &GameObject::Create("Perks") : nullptr;
        if (object) object->AddComponent<PerkManager>();
        EXPECT_EQ(PerkManager::GetLifeCapModifier(), 0);
        EXPECT_EQ(PerkManager::GetLifeRegenModifier(), 0);
        // Without a manager the lists are empty; a manager answers a zero for every resource.
        const std::vector<float> none =
            present ? std::vector<float>(ResourceDB::Get().rscList.size(), 0.0f) : std::vector<float>{};
        EXPECT_EQ(PerkManager::GetRscGain(), none);
        EXPECT_EQ(PerkManager::GetRscRegen(), none);
        EXPECT_EQ(PerkManager::GetTowerDamage(2), 0);
        EXPECT_EQ(PerkManager::GetTowerShieldPierceMultiplier(2), 0);
        EXPECT_FALSE(PerkManager::GetTowerSlowMultiplier(2).slowMultiplier > 0);

        const Stun stun = PerkManager::ModifyStunWithPerkBonus(Stun(0.25f, 2), 2);
        const Slow slow = PerkManager::ModifySlowWithPerkBonus(Slow(0.5f, 3), 2);
        const Dot dot = PerkManager::ModifyDotWithPerkBonus(Dot(4, 1, 5), 2);
        const InstantKill kill = PerkManager::ModifyInstantKillWithPerkBonus(InstantKill(0.1f, 0.3f), 2);
        EXPECT_FLOAT_EQ(stun.chance, 0.25f);
        EXPECT_FLOAT_EQ(stun.duration, 2);
        EXPECT_FLOAT_EQ(slow.slowMultiplier, 0.5f);
        EXPECT_FLOAT_EQ(slow.duration, 3);
        EXPECT_FLOAT_EQ(dot.GetTotalDamage(), 20);
        EXPECT_FLOAT_EQ(kill.chance, 0.1f);
        EXPECT_FLOAT_EQ(kill.HPThreshold, 0.3f);
        if (object) DestroyImmediate(*object);
    }
}

TEST_F(PerkManagerTest, LifeAndResourceQueriesAnswerTheManagersTotals) {
    PerkManager& manager = GameObject::Create("Perks").AddComponent<PerkManager>();
    manager.lifeCap = 3;
    manager.lifeRegen = 0.5f;
    manager.rscGain = {1, 2};
    manager.rscRegen = {0.25f};
    EXPECT_EQ(PerkManager::GetLifeCapModifier(), 3);
    EXPECT_FLOAT_EQ(PerkManager::GetLifeRegenModifier(), 0.5f);
    std::vector<float> gain = PerkManager::GetRscGain();
    EXPECT_EQ(gain, (std::vector<float>{1, 2}));
    gain[0] = 9;
    EXPECT_EQ(manager.rscGain, (std::vector<float>{1, 2})) << "callers get a copy";
    EXPECT_EQ(PerkManager::GetRscRegen(), (std::vector<float>{0.25f}));
}

}  // namespace
}  // namespace citadel
