/*
 * Checks which perk manager is in charge, what its static queries answer, what a purchase requires
 * and changes, and what lasts into the next battle. Purchases add to totals and tower modifiers,
 * which the queries and the getters of Unit then read. PerkPurchaseTest works with perks made by
 * hand and one resource, with saving turned off. PerkProgressTest uses the real perk database and
 * a preference store in memory, and starts a new engine for each battle, so that only the store
 * carries anything over.
 */
#include "battle/abilities/PerkManager.h"
#include "battle/core/ResourceDB.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/core/Citadel.h"
#include "battle/core/ResourceManager.h"
#include "battle/units/Unit.h"
#include "platform/PrefStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Subscription.h"

namespace citadel {
namespace {

// Each test gets a new fixture and with it a new engine, so no manager of an earlier test is still
// the instance.
class PerkManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    Engine engine;
};

// A second manager leaves the instance alone, both when it wakes and when it is destroyed. Only
// the end of the first one clears it.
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
        // The first round runs without any manager, where the static queries still have to answer
        // instead of reaching through an empty instance.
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

        // With no bonus the four effects must come back as they went in, whether or not a manager
        // is there to modify them.
        const Stun stun = PerkManager::ModifyStunWithPerkBonus(Stun(0.25f, 2), 2);
        const Slow slow = PerkManager::ModifySlowWithPerkBonus(Slow(0.5f, 3), 2);
        const Dot dot = PerkManager::ModifyDotWithPerkBonus(Dot(4, 1, 5), 2);
        const InstantKill kill = PerkManager::ModifyInstantKillWithPerkBonus(InstantKill(0.1f, 0.3f), 2);
        EXPECT_FLOAT_EQ(stun.chance, 0.25f);
        EXPECT_FLOAT_EQ(stun.duration, 2);
        EXPECT_FLOAT_EQ(slow.slowMultiplier, 0.5f);
        EXPECT_FLOAT_EQ(slow.duration, 3);
        // 20 is 4 x 5, so no part of the damage over time was raised.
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
    // Shorter than rscGain on purpose: the queries return each list at its own length, without
    // filling it up.
    manager.rscRegen = {0.25f};
    EXPECT_EQ(PerkManager::GetLifeCapModifier(), 3);
    EXPECT_FLOAT_EQ(PerkManager::GetLifeRegenModifier(), 0.5f);
    std::vector<float> gain = PerkManager::GetRscGain();
    EXPECT_EQ(gain, (std::vector<float>{1, 2}));
    gain[0] = 9;
    EXPECT_EQ(manager.rscGain, (std::vector<float>{1, 2})) << "callers get a copy";
    EXPECT_EQ(PerkManager::GetRscRegen(), (std::vector<float>{0.25f}));
}

// Purchases kept in memory, as the preference store keeps them between battles.
class MemoryPrefStore final : public PrefStore {
public:
    bool HasKey(const std::string& key) const override { return values.contains(key); }
    // Looks the key up with find, so that asking for a missing one does not add it. The progress
    // test relies on this when it expects the store to be empty.
    int GetInt(const std::string& key, int defaultValue) const override {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    void SetInt(const std::string& key, int value) override { values[key] = value; }
    void DeleteKey(const std::string& key) override { values.erase(key); }

    // Public so that a test can see directly what is left in the store.
    std::map<std::string, int> values;
};

// Leaves the cost empty; MakeManager brings it to one entry, so a perk without a price costs 0
// gold.
Perk MakePerk(int id, const std::string& name, _PerkType type) {
    Perk perk;
    perk.ID = id;
    perk.name = name;
    perk.type = type;
    return perk;
}

// A battle with one resource, gold, and a perk manager holding the perks a test gives it.
class PerkPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Battle");
        resources = &GameObject::Create("Resources").AddComponent<ResourceManager>();
        // Set by hand so that purchases are paid from this manager, whose single resource starts
        // at 100.
        ResourceManager::instance.Set(*resources);
        resources->rscList.resize(1);
        resources->rscList[0].name = "Gold";
        resources->rscList[0].value = 100;
    }

    // Returns a manager whose perks are exactly the given ones. They are put in after Init,
    // replacing any list it loaded.
    PerkManager& MakeManager(std::vector<Perk> perks) {
        PerkManager& manager = GameObject::Create("Perks").AddComponent<PerkManager>();
        // Set before Init, so that purchases saved earlier are not loaded and those made here are
        // not written to the store.
        manager.enableSave = manager.enableLoad = false;
        manager.Init();
        manager.perkList = std::move(perks);
        // Prices a test has set stay as they are, since resize only adds the missing entry.
        for (Perk& perk : manager.perkList) perk.cost.resize(1, 0);  // as the manager fits the database's perks
        return manager;
    }

    int Gold() const { return resources->rscList[0].value; }

    Engine engine;
    ResourceManager* resources = nullptr;
};

TEST_F(PerkPurchaseTest, AvailabilityTestsLevelWavePointsAndPrerequisitesInThatOrder) {
    // Starts with every condition unmet. Each step below lifts just the one being reported, which
    // brings the next in the order to light.
    Perk gate = MakePerk(1, "Gate", _PerkType::LifeRegen);
    gate.minLevel = 2;
    gate.minWave = 3;
    gate.minPerkPoint = 1;
    gate.prereq = {2, 3};
    MakeManager({gate, MakePerk(2, "Walls", _PerkType::LifeCap), MakePerk(3, "Moat", _PerkType::LifeCap)});
    EXPECT_EQ(PerkManager::IsPerkAvailable(1), "Unlocked at level 2") << "no battle controller: level 1";
    // GetPerk points into the manager's own list, so this changes the perk that the next query
    // looks at.
    PerkManager::GetPerk(1)->minLevel = 1;
    EXPECT_EQ(PerkManager::IsPerkAvailable(1), "Unlocked at Wave 3");
    PerkManager::GetPerk(1)->minWave = 1;
    EXPECT_EQ(PerkManager::IsPerkAvailable(1), "Insufficient perk point");
    // Does two things at once: it brings the first perk point, which meets minPerkPoint, and it
    // fulfils the prerequisite 2, leaving only 3.
    ASSERT_EQ(PerkManager::PurchasePerk(2), "");
    EXPECT_EQ(PerkManager::IsPerkAvailable(1), "Require: Moat") << "a bought prerequisite leaves the list";
    ASSERT_EQ(PerkManager::PurchasePerk(3), "");
    EXPECT_EQ(PerkManager::IsPerkAvailable(1), "");
    // An ID not in the list is refused as well. This query adds the ID to the text, while
    // PurchasePerk returns the text alone.
    EXPECT_EQ(PerkManager::IsPerkAvailable(9), std::string(PerkManager::unknownPerkText) + "   9");
    EXPECT_EQ(PerkManager::PurchasePerk(9), PerkManager::unknownPerkText);
}

// The gold tells the story: 100 - 30 leaves 70, the refused second purchase takes nothing, and
// three times 20 leaves 10, too little for a fourth.
TEST_F(PerkPurchaseTest, APurchasePaysOnceAndARepeatablePerkPaysCountsAndAppliesEveryTime) {
    Perk once = MakePerk(1, "Capacitor", _PerkType::EnergyIncreaseCap);
    once.cost = {30};
    once.value = 50;
    Perk again = MakePerk(2, "Dynamo", _PerkType::EnergyRegen);
    again.repeatable = true;
    again.cost = {20};
    again.value = 1;
    MakeManager({once, again});
    int purchases = 0;
    const Subscription sub = Citadel::onPerkPurchasedE.Subscribe([&](Perk&) { ++purchases; });
    ASSERT_EQ(PerkManager::PurchasePerk(1), "");
    EXPECT_EQ(PerkManager::PurchasePerk(1), Perk::purchasedText);
    EXPECT_EQ(Gold(), 70);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(PerkManager::PurchasePerk(2), "");
    EXPECT_EQ(PerkManager::PurchasePerk(2), "Insufficient Gold") << "10 gold left";
    EXPECT_EQ(Gold(), 10);
    // A repeatable perk never counts as purchased, or it could not be bought again; purchasedCount
    // keeps the number instead.
    EXPECT_FALSE(PerkManager::IsPerkPurchased(2));
    EXPECT_EQ(PerkManager::GetPerk(2)->purchasedCount, 3);
    EXPECT_FLOAT_EQ(PerkManager::GetEnergyRegenModifier(), 3);
    EXPECT_FLOAT_EQ(PerkManager::GetEnergyCapModifier(), 50);
    // One point for the single perk and three for the repeatable one. The two refused purchases
    // brought neither a point nor an event.
    EXPECT_EQ(PerkManager::GetPerkPoint(), 4);
    EXPECT_EQ(purchases, 4);
}

TEST_F(PerkPurchaseTest, TowerBonusesAddUpOnTheStatsOfTheTowersTheyName) {
    Perk all = MakePerk(1, "Sharpened", _PerkType::Tower);
    // Bonuses are fractions of the tower's own value. The kind Tower reaches every tower, and
    // TowerSpecific only those whose prefabID is in itemIDList.
    all.stats.damageMin = 0.1f;
    all.stats.range = 0.2f;
    Perk guns = MakePerk(2, "Gun Drill", _PerkType::TowerSpecific);
    guns.itemIDList = {4};
    guns.stats.damageMin = 0.2f;
    guns.stats.cooldown = 0.25f;
    guns.repeatable = true;
    MakeManager({all, guns});
    // Gives both towers the same numbers, so any difference between them comes from the perks.
    const auto makeTower = [](int prefabID) -> Unit& {
        Unit& unit = GameObject::Create("Tower").AddComponent<Unit>();
        unit.prefabID = prefabID;
        unit.isTower = true;
        unit.stats.emplace_back();
        unit.stats[0].damageMin = 10;
        unit.stats[0].cooldown = 2;
        unit.stats[0].range = 5;
        return unit;
    };
    Unit& gun = makeTower(4);
    Unit& other = makeTower(8);
    // The towers already stand when the perks are bought, so bonuses must reach existing units.
    // The gun perk is bought twice to show that its fractions are summed, not multiplied.
    for (int id : {1, 2, 2}) ASSERT_EQ(PerkManager::PurchasePerk(id, false), "");
    EXPECT_FLOAT_EQ(gun.GetDamageMin(), 15) << "10 x (1 + 0.1 + 0.2 + 0.2)";
    EXPECT_FLOAT_EQ(gun.GetCooldown(), 1) << "2 x (1 - 0.5)";
    // 10 x 1.1, and the range below is 5 x 1.2: only the general perk applies to prefabID 8.
    EXPECT_FLOAT_EQ(other.GetDamageMin(), 11);
    EXPECT_FLOAT_EQ(other.GetRange(), 6);
    EXPECT_FLOAT_EQ(other.GetCooldown(), 2);
    // Buying the gun perk twice adds to the same entry instead of making a second one.
    EXPECT_EQ(PerkManager::instance->towerModifierList.size(), 1u) << "one modifier per named tower";
}

TEST(PerkProgressTest, PurchasesComeBackInTheNextBattleUntilProgressIsCleared) {
    // Lives outside the loop, so it is the one thing the three battles share.
    MemoryPrefStore prefs;
    PrefStore::SetCurrent(&prefs);
    const int damagePerk = 0;  // "Sharpened Rounds" of the perk database: every tower +10 % damage
    for (int battle = 0; battle < 3; ++battle) {
        SCOPED_TRACE(battle);
        // Destroyed at the end of each round together with its manager, so a purchase seen in the
        // next round can only have come from the store.
        Engine engine;
        engine.Scenes().CreateScene("Battle");
        PerkManager& manager = GameObject::Create("Perks").AddComponent<PerkManager>();
        // Saving and loading keep their defaults here, unlike in PerkPurchaseTest, so Init brings
        // back what an earlier battle bought.
        manager.Init();
        if (battle == 0) {
            EXPECT_FALSE(PerkManager::IsPerkPurchased(damagePerk));
            ASSERT_EQ(PerkManager::PurchasePerk(damagePerk, false), "");
        } else if (battle == 1) {
            EXPECT_TRUE(PerkManager::IsPerkPurchased(damagePerk));
            // The perk point comes back along with the perk, and so does its bonus.
            EXPECT_EQ(PerkManager::GetPerkPoint(), 1);
            EXPECT_FLOAT_EQ(PerkManager::GetTowerDamage(4), 0.1f);
            // Clears the store; the third battle then shows that nothing is loaded any more.
            PerkManager::ClearProgress();
        } else {
            EXPECT_FALSE(PerkManager::IsPerkPurchased(damagePerk));
            EXPECT_FLOAT_EQ(PerkManager::GetTowerDamage(4), 0);
        }
    }
    // Clearing removes the keys rather than setting them to 0.
    EXPECT_TRUE(prefs.values.empty());
    // The store is a local and the current one is held by pointer, so it has to be let go before
    // this function ends.
    PrefStore::SetCurrent(nullptr);
}

// "Supply Drop" pays sixty gold at once in the battle that buys it; a later battle gets it back as bought, not the
// sixty gold again. A lasting bonus ("Sharpened Rounds") comes back in force.
TEST(PerkProgressTest, APayoutAtOnceIsNotPaidAgainInTheNextBattle) {
    MemoryPrefStore prefs;
    PrefStore::SetCurrent(&prefs);
    const int supplyDrop = 10;
    const int damagePerk = 0;
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        Engine engine;
        engine.Scenes().CreateScene("Battle");
        // Every battle starts with a resource manager of its own at 100 gold, so a payout made
        // while loading would show up as 160.
        ResourceManager& resources = GameObject::Create("Resources").AddComponent<ResourceManager>();
        ResourceManager::instance.Set(resources);
        resources.rscList.resize(1);
        resources.rscList[0].value = 100;
        // Comes after the gold is set up, so that a payout during Init would have somewhere to go
        // and could be noticed.
        GameObject::Create("Perks").AddComponent<PerkManager>().Init();
        if (battle == 0) {
            ASSERT_EQ(PerkManager::PurchasePerk(supplyDrop, false), "");
            ASSERT_EQ(PerkManager::PurchasePerk(damagePerk, false), "");
            // 100 + 60: the payout arrived in full and no price came off it.
            EXPECT_EQ(resources.rscList[0].value, 160);
        } else {
            EXPECT_TRUE(PerkManager::IsPerkPurchased(supplyDrop));
            // Both perks count as bought and give their points, although only the lasting one
            // takes effect again.
            EXPECT_EQ(PerkManager::GetPerkPoint(), 2);
            EXPECT_EQ(resources.rscList[0].value, 100) << "the sixty gold belonged to the first battle";
            EXPECT_FLOAT_EQ(PerkManager::GetTowerDamage(4), 0.1f);
        }
    }
    // Has to run while the store is still the current one. Both engines are gone by now, so
    // clearing works without a manager.
    PerkManager::ClearProgress();
    PrefStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace citadel
