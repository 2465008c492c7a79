/*
 * Runs towers through their life in a small simulated battle: creation, pricing, building,
 * upgrading, pooling, selling and destruction, and the work that the attacking, mine, resource and
 * support kinds do. The fixture supplies gold, tower templates and creeps, and tests move time
 * forward in fixed frames, then read gold, hit points and buffs. TowerEvents records the
 * announcements made on the way, which also gives tests access to a tower that an upgrade put in
 * place of another. Towers are authored before they wake and mostly started with InitTower
 * afterwards, an order the expected values depend on. The last test stands apart from the fixture
 * and loads content templates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/RangeIndicatorControl.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// Waits in the tests leave a margin of several of these steps around the moment they check, since
// timers can fire only on a frame.
constexpr float kFrame = 1.0f / 60.0f;

using Prices = std::vector<int>;

// What the tower events announced, in order.
struct TowerEvents {
    // The two lists stay in step: entry i of both comes from the same announcement. They are
    // declared before the subscriptions, so they exist before a callback can be registered and
    // outlive the Subscription handles, because members are destroyed in reverse order.
    std::vector<std::string> heard;
    std::vector<UnitTower*> towers;
    Subscription constructing = Note(Citadel::onTowerConstructingE, "constructing");
    Subscription constructed = Note(Citadel::onTowerConstructedE, "constructed");
    Subscription upgrading = Note(Citadel::onTowerUpgradingE, "upgrading");
    Subscription upgraded = Note(Citadel::onTowerUpgradedE, "upgraded");
    Subscription sold = Note(Citadel::onTowerSoldE, "sold");
    Subscription destroyed = Note(Citadel::onTowerDestroyedE, "destroyed");

    // The callback captures this, so a TowerEvents must stay where it was created; copying or
    // moving one would leave callbacks writing to the old object. The name is captured by value
    // because the parameter is gone once Note returns.
    Subscription Note(EventList<UnitTower&>& event, std::string name) {
        return event.Subscribe([this, name](UnitTower& tower) {
            heard.push_back(name);
            towers.push_back(&tower);
        });
    }
};

// A battle with a controller, one resource ("gold") at 1000 and no perks; towers are authored before they wake.
class UnitTowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes random rolls repeat from run to run.
        Random::InitState(5);
        engine.Scenes().CreateScene("Battle");
        GameObject::Create("GameControl").AddComponent<GameControl>();
        resources = &GameObject::Create("Resources").AddComponent<ResourceManager>();
        ResourceManager::instance.Set(*resources);
        // SetGold and Gold index entry 0, so the list needs its one entry before either is used.
        // Tests that want a second resource resize it again before they initialise their towers.
        resources->rscList.resize(1);
        SetGold(1000);
    }

    void SetGold(int gold) { resources->rscList[0].value = gold; }
    int Gold() const { return resources->rscList[0].value; }

    // A tower with one level per cost, each taking a second to build and to sell.
    UnitTower& MakeTower(const std::vector<int>& levelCosts, const std::function<void(UnitTower&)>& author = {},
                         glm::vec3 at = glm::vec3(0.0f)) {
        // The object is switched off before the tower component is added and switched on after
        // author has run, so waking sees the finished settings. Block is the starting kind because
        // it neither attacks nor has targets; author can replace it. An empty levelCosts leaves
        // stats empty, which the creation test uses to get the default level.
        GameObject& object = GameObject::Create("Tower");
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        object.SetActive(false);
        UnitTower& tower = object.AddComponent<UnitTower>();
        tower.type = _TowerType::Block;
        for (int cost : levelCosts) {
            UnitStat& stat = tower.stats.emplace_back();
            stat.cost = {cost};
        }
        if (author) author(tower);
        object.SetActive(true);
        return tower;
    }

    // A template (it never wakes) of a block tower costing `cost`.
    GameObject& MakeTemplate(const std::string& name, int cost) {
        // The library holder owns the template through AdoptChild, so the returned reference is
        // good until the fixture is torn down. Templates serve as sources for next towers and
        // pools and are not played themselves.
        GameObject& prefab = library->GetTransform().AdoptChild(std::make_unique<GameObject>(name));
        UnitTower& tower = prefab.AddComponent<UnitTower>();
        tower.type = _TowerType::Block;
        tower.unitName = name;
        tower.stats.emplace_back().cost = {cost};
        return prefab;
    }

    // A walking (or flying) creep with a collider.
    Unit& MakeCreep(glm::vec3 at, bool flying = false, float hp = 100) {
        GameObject& object = GameObject::Create(flying ? "Flyer" : "Creep");
        // The layer is what a tower's target mask is matched against, so it decides whether the
        // creep counts as ground or flying.
        object.layer = flying ? Citadel::GetLayerCreepF() : Citadel::GetLayerCreep();
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.3f;
        object.SetActive(false);
        Unit& creep = object.AddComponent<Unit>();
        creep.isCreep = true;
        creep.defaultHP = hp;
        // Hit points and the single default level are set before waking, and Init runs after it,
        // so the creep starts with HP equal to hp.
        creep.stats.emplace_back();
        object.SetActive(true);
        creep.Init();
        return creep;
    }

    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    // A battle has no PerkManager until a test calls this. The reference is returned so that the
    // test can set discounts and gains before it reads prices or payouts.
    PerkManager& AddPerks() { return GameObject::Create("Perks").AddComponent<PerkManager>(); }

    Engine engine;
    ResourceManager* resources = nullptr;
    // Declared after engine so that it is created once the engine exists and destroyed, with its
    // templates, before the engine goes.
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
};

TEST_F(UnitTowerTest, CreationMakesATowerOnTheTowerLayerWithoutEmptyUpgradeEntries) {
    GameObject& next = MakeTemplate("Next", 10);
    // Null entries at both ends check that the list is compacted rather than trimmed on one side.
    // InitTower is not called, so the clean-up and the default level have to come from waking.
    UnitTower& tower = MakeTower({}, [&](UnitTower& t) { t.nextLevelTowerList = {nullptr, &next, nullptr}; });
    EXPECT_TRUE(tower.IsTower());
    EXPECT_EQ(tower.GetGameObject().layer, Citadel::GetLayerTower());
    EXPECT_EQ(tower.nextLevelTowerList.size(), 1u);
    EXPECT_EQ(tower.nextLevelTowerList[0].Get(), &next);
    EXPECT_EQ(tower.stats.size(), 1u) << "a tower without levels gets a default one";
}

TEST_F(UnitTowerTest, InitialisationFitsEveryLevelToTheResourcesAndStampsItsEffects) {
    resources->rscList.resize(2);
    UnitTower& tower = MakeTower({}, [](UnitTower& t) {
        t.stats.resize(2);
        t.stats[0].cost = {40};
        t.stats[0].rscGain = {1, 2, 3};
        // With two resources, short lists are padded with zeros and long ones cut: {40} becomes
        // {40, 0}, {60, 5, 7} becomes {60, 5}, and the gain left out on this level becomes {0, 0}.
        t.stats[1].cost = {60, 5, 7};
    });
    tower.InitTower(7);
    EXPECT_EQ(tower.instanceID, 7);
    // The value starts as the first level's cost alone; the second level's 60 is added when that
    // upgrade is bought.
    EXPECT_EQ(tower.value, (std::vector<int32_t>{40, 0}));
    EXPECT_EQ(tower.stats[0].rscGain, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(tower.stats[1].cost, (std::vector<int32_t>{60, 5}));
    EXPECT_EQ(tower.stats[1].rscGain, (std::vector<int32_t>{0, 0}));
    for (const UnitStat& stat : tower.stats) {
        // The slow, dot and buff of all levels carry the tower's instance ID, so an effect keeps
        // the same ID when the level changes.
        EXPECT_EQ(stat.slow.effectID, 7);
        EXPECT_EQ(stat.dot.effectID, 7);
        EXPECT_EQ(stat.buff.effectID, 7);
    }
}

TEST_F(UnitTowerTest, TargetMaskFollowsKindAndTargetMode) {
    const uint32_t ground = LayerMask::Of(Citadel::GetLayerCreep()).bits;
    const uint32_t flying = LayerMask::Of(Citadel::GetLayerCreepF()).bits;
    const uint32_t towers = LayerMask::Of(Citadel::GetLayerTower()).bits;
    struct Case {
        _TowerType type;
        _TargetMode mode;
        uint32_t mask;
    };
    // The target mode matters to the turret and AOE rows. Support looks for towers even with the
    // mode set to Ground, a mine takes ground creeps even with Hybrid, and a block gets an empty
    // mask.
    const Case cases[] = {
        {_TowerType::Turret, _TargetMode::Hybrid, ground | flying},
        {_TowerType::Turret, _TargetMode::Air, flying},
        {_TowerType::Turret, _TargetMode::Ground, ground},
        {_TowerType::AOE, _TargetMode::Air, flying},
        {_TowerType::Support, _TargetMode::Ground, towers},
        {_TowerType::Mine, _TargetMode::Hybrid, ground},
        {_TowerType::Block, _TargetMode::Hybrid, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " mode " << static_cast<int>(c.mode));
        UnitTower& tower = MakeTower({10}, [&](UnitTower& t) {
            t.type = c.type;
            t.targetMode = c.mode;
        });
        tower.InitTower(1);
        EXPECT_EQ(tower.maskTarget, c.mask);
    }
}

TEST_F(UnitTowerTest, BuildPriceOfAPreviewRoundsTheDiscountHalfToEven) {
    PerkManager& perks = AddPerks();
    perks.globalTowerModifier.buildCost = 0.5f;
    struct Case {
        int cost;
        int price;
    };
    // At half price, 5 gives 2.5 and rounds to 2, while 7 gives 3.5 and rounds to 4: a tie goes to
    // the even neighbour. So 1 costs 0 and 3 costs 2. Costs of 100 have no tie and show the plain
    // discount.
    for (const Case c : {Case{5, 2}, Case{7, 4}, Case{100, 50}, Case{1, 0}, Case{3, 2}}) {
        UnitTower& preview = MakeTower({c.cost});
        // As a sample, the tower answers GetCost with the price of building it. A placed tower
        // answers with the price of its next upgrade, as the upgrade test below shows.
        preview.SetAsSampleTower(&preview.GetGameObject());
        EXPECT_EQ(preview.GetCost(), Prices{c.price}) << "cost " << c.cost;
    }
}

TEST_F(UnitTowerTest, APreviewIsParkedOutOfSightWithItsPricesFitted) {
    resources->rscList.resize(2);
    GameObject& source = MakeTemplate("Source", 10);
    UnitTower& preview = MakeTower({30});
    preview.SetAsSampleTower(&source);
    EXPECT_TRUE(preview.isSampleTower);
    EXPECT_EQ(preview.srcTower.Get(), &source);
    EXPECT_EQ(preview.GetPosition(), glm::vec3(0, 99999, 0));
    // The preview keeps its own cost of 30, not the source template's 10, and gets a zero for the
    // second resource without a call to InitTower.
    EXPECT_EQ(preview.GetCost(), (Prices{30, 0}));
}

TEST_F(UnitTowerTest, UpgradeToTheNextLevelSpendsTheDiscountedPriceAndAddsTheBasePrice) {
    AddPerks().globalTowerModifier.upgradeCost = 0.1f;
    TowerEvents events;
    UnitTower& tower = MakeTower({100, 60});
    tower.InitTower(1);
    // The next level costs 60, less 10 percent, so 54.
    ASSERT_EQ(tower.GetCost(), Prices{54});
    EXPECT_EQ(tower.Upgrade(), "");
    EXPECT_EQ(Gold(), 1000 - 54);
    // The full 60 is added to the first level's 100, so the discount lowers what the player pays
    // but not what a later sale is worked out from.
    EXPECT_EQ(tower.value, (std::vector<int32_t>{160}));
    EXPECT_EQ(tower.GetLevel(), 2);
    // Levels count from 1 and the stats index from 0, so level 2 uses stats[1]. Both change at
    // once, while the upgrade is still under construction.
    EXPECT_EQ(tower.currentActiveStat, 1);
    EXPECT_EQ(tower.construction, _Construction::Constructing);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"upgrading"}));
    Run(1.2);
    EXPECT_FALSE(tower.IsInConstruction());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"upgrading", "upgraded"}));
}

TEST_F(UnitTowerTest, UpgradeRefusalsSpendNothing) {
    LogCapture log;
    struct Case {
        const char* name;
        std::vector<int> levels;
        bool missingNextTower;
        int gold;
        std::string answer;
    };
    // The second case is one gold short of its price of 60. The third asks for option 1 when the
    // list holds one next tower, index 0; it gets the same answer as a lack of gold, so the count
    // of log messages after the loop tells the two apart.
    const Case cases[] = {
        {"last level, no next tower", {10}, false, 1000, "Tower is at maximum level!"},
        {"cannot pay", {10, 60}, false, 59, "Insufficient Resource"},
        {"option past the next towers", {10}, true, 1000, "Insufficient Resource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGold(c.gold);
        GameObject& next = MakeTemplate("Next", 20);
        UnitTower& tower = MakeTower(c.levels, [&](UnitTower& t) {
            if (c.missingNextTower) t.nextLevelTowerList = {&next};
        });
        tower.InitTower(1);
        EXPECT_EQ(tower.Upgrade(c.missingNextTower ? 1 : 0), c.answer);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(tower.GetLevel(), 1);
        EXPECT_FALSE(tower.IsInConstruction());
    }
    EXPECT_EQ(log.Count("no next level tower?"), 1u);
}

TEST_F(UnitTowerTest, ReadyToBeUpgradeCountsTheOptions) {
    GameObject& first = MakeTemplate("First", 10);
    GameObject& second = MakeTemplate("Second", 10);
    struct Case {
        std::vector<int> levels;
        std::vector<Ref<GameObject>> next;
        int options;
    };
    // A further level of its own comes first: the tower with two levels has one option although
    // two next towers are listed. At its last level a tower has as many options as next towers.
    const Case cases[] = {
        {{10, 20}, {&first, &second}, 1},
        {{10}, {&first, &second}, 2},
        {{10}, {&first}, 1},
        {{10}, {}, 0},
    };
    for (const Case& c : cases) {
        UnitTower& tower = MakeTower(c.levels, [&](UnitTower& t) { t.nextLevelTowerList = c.next; });
        EXPECT_EQ(tower.ReadyToBeUpgrade(), c.options) << c.levels.size() << " levels, " << c.next.size() << " next";
    }
}

// A tower back in its pool keeps what its last life changed; taken out again, it starts over as its template.
TEST_F(UnitTowerTest, ATowerTakenFromItsPoolStartsOverAsItsTemplate) {
    GameObject& prefab = MakeTemplate("Pooled", 30);
    UnitTower& authored = *prefab.GetComponent<UnitTower>();
    authored.stats.emplace_back().cost = {40};
    authored.targetPriority = _TargetPriority::Weakest;
    // With a single copy in the pool, the second take has to return the object used before, which
    // is the case where leftovers could show.
    ObjectPoolManager::New(&prefab, 1);
    UnitTower& tower = UnitTower::TakeFromPool(authored, {1, 0, 2}, glm::quat(1, 0, 0, 0));
    tower.InitTower(1);
    PlatformTD& platform = GameObject::Create("Platform").AddComponent<PlatformTD>();
    tower.SetPlatform(&platform, 3);
    // Leaves four things to be undone: level 2 under construction, a value of 30 + 40 = 70, a
    // platform, and the changed priority and scan angle set below.
    ASSERT_EQ(tower.Upgrade(), "");
    tower.IterateTargetPriority(1);
    tower.ChangeScanAngle(45);
    const GameObject* used = &tower.GetGameObject();
    ObjectPoolManager::Unspawn(&tower.GetGameObject());  // mid-construction, as a tower destroyed while upgrading

    UnitTower& again = UnitTower::TakeFromPool(authored, {3, 0, 4}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(&again.GetGameObject(), used) << "the pool's only copy";
    // Construction and platform are checked before InitTower, so they must already be clear when
    // the tower comes out of the pool. Level, value, priority and angle are checked after it.
    EXPECT_FALSE(again.IsConstructing());
    EXPECT_FALSE(again.occupiedPlatform);
    again.InitTower(2);
    EXPECT_EQ(again.GetLevel(), 1);
    EXPECT_EQ(again.currentActiveStat, 0);
    EXPECT_EQ(again.targetPriority, _TargetPriority::Weakest);
    EXPECT_EQ(again.dirScanAngle, 0);
    EXPECT_EQ(again.value, (std::vector<int32_t>{30}));
    EXPECT_EQ(again.GetPosition(), glm::vec3(3, 0, 4));
}

TEST_F(UnitTowerTest, UpgradeIntoTheSecondNextTowerReplacesTheTower) {
    GameObject& first = MakeTemplate("First", 30);
    GameObject& second = MakeTemplate("Second", 45);
    // The control must exist and be initialised before the upgrade, as the last check reads the
    // tower it shows.
    GameObject::Create("RangeIndicatorControl").AddComponent<RangeIndicatorControl>().Init();
    TowerEvents events;
    UnitTower& tower = MakeTower(
        {100},
        [&](UnitTower& t) {
            t.nextLevelTowerList = {&first, &second};
        },
        glm::vec3(3, 0, 4));
    tower.InitTower(9);
    PlatformTD& platform = GameObject::Create("Platform").AddComponent<PlatformTD>();
    tower.SetPlatform(&platform, 4);
    ASSERT_EQ(tower.ReadyToBeUpgrade(), 2);
    // The tower has no second level of its own, so argument 1 picks the second entry of the next
    // tower list, at 45.
    EXPECT_EQ(tower.Upgrade(1), "");
    EXPECT_EQ(Gold(), 1000 - 45);
    EXPECT_FALSE(tower.GetGameObject().IsActive());

    ASSERT_EQ(events.towers.size(), 1u);
    // The upgrading event is raised with the new tower, not the one being replaced, which is how
    // the test gets hold of it.
    UnitTower& replacement = *events.towers[0];
    EXPECT_EQ(events.heard, (std::vector<std::string>{"upgrading"}));
    EXPECT_EQ(replacement.unitName, "Second");
    EXPECT_EQ(replacement.instanceID, 9);
    // The old tower's 100 plus the 45 paid for the new one, so a sale counts both.
    EXPECT_EQ(replacement.value, (std::vector<int32_t>{145}));
    // The replacement has one level of its own, yet it counts on from the old tower's level 1.
    EXPECT_EQ(replacement.GetLevel(), 2);
    EXPECT_EQ(replacement.GetPosition(), glm::vec3(3, 0, 4));
    EXPECT_EQ(replacement.occupiedPlatform.Get(), &platform);
    EXPECT_EQ(replacement.occupiedNode, 4);
    EXPECT_TRUE(replacement.IsInConstruction());
    EXPECT_EQ(RangeIndicatorControl::GetShownTower(), &replacement) << "the new tower is the one selected";
}

TEST_F(UnitTowerTest, SaleRefundTruncatesTheRatioAndTheGainMultiplier) {
    struct Case {
        int value;
        float perkGain;
        int refund;
    };
    // Half of 75 is 37.5, cut to 37. The gain multiplier then makes 37 x 1.2 = 44.4, cut to 44;
    // cutting once at the end would give 45. The perk case stands last because its PerkManager
    // stays in the scene for later passes.
    for (const Case c : {Case{100, 0, 50}, Case{75, 0, 37}, Case{75, 0.2f, 44}}) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " perk gain " << c.perkGain);
        SetGold(0);
        if (c.perkGain > 0) AddPerks().rscGain = {c.perkGain};
        UnitTower& tower = MakeTower({c.value});
        tower.InitTower(1);
        // GetValue is the halved value before the perk gain, which enters when the sale pays out.
        EXPECT_EQ(tower.GetValue(), Prices{c.value / 2});
        tower.Sell();
        Run(1.2);
        EXPECT_EQ(Gold(), c.refund);
    }
}

TEST_F(UnitTowerTest, ASaleRunsItsProgressDownAndPaysOnlyAtTheEnd) {
    TowerEvents events;
    SetGold(0);
    UnitTower& tower = MakeTower({100}, [](UnitTower& t) { t.stats[0].unBuildDuration = 2; });
    tower.InitTower(1);
    // The sale removes the tower during the loop below, so the plain reference cannot tell whether
    // it is still there. The Ref can, and it is tested before tower is used.
    const Ref<UnitTower> towerRef = &tower;
    tower.UnBuild();
    EXPECT_EQ(tower.construction, _Construction::Deconstructing);
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the animation hook's two frames
    float last = 1.0f;
    while (towerRef && tower.IsInConstruction()) {
        EXPECT_LE(tower.GetBuildProgress(), last);
        EXPECT_GT(tower.GetBuildProgress(), 0.0f - 1e-6f);
        last = tower.GetBuildProgress();
        EXPECT_EQ(Gold(), 0);
        engine.Frame(kFrame);
    }
    // One frame takes 1/120, about 0.008, off a two-second sale, so a last reading under 0.02
    // means progress ran almost to zero before the tower went.
    EXPECT_LT(last, 0.02f);
    EXPECT_NEAR(Time::GameTime(), 2.0, 4 * kFrame);
    EXPECT_EQ(Gold(), 50);
    // Taking a tower down also announces constructing at its start; sold follows when the gold is
    // paid.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"constructing", "sold"}));
    EXPECT_TRUE(!towerRef || towerRef->IsDestroyed());
    Run(0.1);
    EXPECT_FALSE(towerRef) << "the sold tower leaves the scene";
}

TEST_F(UnitTowerTest, TwoSalesOfOneTowerRefundOnce) {
    TowerEvents events;
    SetGold(0);
    UnitTower& tower = MakeTower({100});
    tower.InitTower(1);
    tower.Sell();
    Run(0.5);
    // Halfway through the one-second sale, so the tower is still being taken down. The second call
    // must neither start another sale nor add a refund or an event.
    tower.Sell();
    Run(2);
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"constructing", "sold"}));
}

TEST_F(UnitTowerTest, SellIsRefusedForATowerThatCannotBeSold) {
    UnitTower& tower = MakeTower({100}, [](UnitTower& t) { t.canBeSold = false; });
    tower.InitTower(1);
    tower.Sell();
    EXPECT_FALSE(tower.IsInConstruction());
}

TEST_F(UnitTowerTest, BuildingHidesTheModelAndRaisesItsEventsAroundTheDuration) {
    TowerEvents events;
    UnitTower& tower = MakeTower({10}, [](UnitTower& t) {
        t.hideWhenBuilding = true;
        t.stats[0].buildDuration = 0.5f;
    });
    // The model is a child of the tower and is added before InitTower and Build, so it is in place
    // when building hides it.
    MeshRenderer& model = GameObject::Create("Model", &tower.GetTransform()).AddComponent<MeshRenderer>();
    tower.InitTower(1);
    tower.Build(false);
    EXPECT_FALSE(model.IsEnabled());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"constructing"}));
    Run(0.3);
    EXPECT_GT(tower.GetBuildProgress(), 0.0f);
    EXPECT_LT(tower.GetBuildProgress(), 1.0f);
    // The two runs add up to 0.6 s, just past the 0.5 s build; the first stops at 0.3 s to catch
    // progress strictly between 0 and 1.
    Run(0.3);
    EXPECT_FALSE(tower.IsInConstruction());
    EXPECT_EQ(tower.GetBuildProgress(), 0.0f) << "no progress outside construction";
    EXPECT_TRUE(model.IsEnabled());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"constructing", "constructed"}));
}

TEST_F(UnitTowerTest, DestroyedTowersRefundNothing) {
    TowerEvents events;
    SetGold(0);
    UnitTower& tower = MakeTower({100});
    tower.InitTower(1);
    tower.ApplyDamage(1000);
    EXPECT_TRUE(tower.IsDestroyed());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"destroyed"}));
    // Gives a late payout some frames to show up; a sale would have returned 50 for this tower.
    Run(0.1);
    EXPECT_EQ(Gold(), 0);
}

TEST_F(UnitTowerTest, DealDamageOnlyForAttackingKinds) {
    const std::pair<_TowerType, bool> cases[] = {{_TowerType::Turret, true},   {_TowerType::AOE, true},
                                                 {_TowerType::Support, false}, {_TowerType::Resource, false},
                                                 {_TowerType::Mine, true},     {_TowerType::Block, false}};
    for (const auto& [type, deals] : cases) {
        UnitTower& tower = MakeTower({10}, [type](UnitTower& t) { t.type = type; });
        // The towers are not initialised, so the answer has to follow from the kind alone.
        EXPECT_EQ(tower.DealDamage(), deals) << static_cast<int>(type);
    }
}

TEST_F(UnitTowerTest, AreaTowerHitsEveryTargetInRangeOncePerCooldownButNotWhileBuilding) {
    UnitTower& tower = MakeTower({10}, [](UnitTower& t) {
        t.type = _TowerType::AOE;
        t.targetMode = _TargetMode::Ground;
        // A fresh UnitStat also wipes the cost that MakeTower filled in, so the cost is set again.
        // Equal damage ends and a hit of 1 leave no spread or miss to blur the expected hit
        // points.
        t.stats[0] = UnitStat{};
        t.stats[0].cost = {10};
        t.stats[0].damageMin = t.stats[0].damageMax = 5;
        t.stats[0].hit = 1;
        t.stats[0].cooldown = 1;
        t.stats[0].range = 3;
        t.stats[0].buildDuration = 1.5f;
    });
    Unit& near = MakeCreep({2, 0, 0});
    Unit& alsoNear = MakeCreep({0, 0, -2.5f});
    Unit& far = MakeCreep({5, 0, 0});
    Unit& flyer = MakeCreep({1, 0, 0}, true);
    tower.InitTower(1);
    tower.Build(false);
    // The one-second cooldown has run out by now, but building lasts 1.5 s, so the pulse is due
    // and waiting.
    Run(1.4);
    EXPECT_EQ(near.HP, 100) << "no pulse while under construction";
    Run(0.2);
    EXPECT_EQ(near.HP, 95) << "the held pulse goes off as soon as construction ends";
    EXPECT_EQ(alsoNear.HP, 95);
    EXPECT_EQ(far.HP, 100);
    EXPECT_EQ(flyer.HP, 100) << "a ground-only tower ignores flying creeps";
    // The clock reaches 2.6 s. The next pulse comes one cooldown after the one at about 1.5 s, so
    // exactly one more hit of 5 has landed.
    Run(1.0);
    EXPECT_EQ(near.HP, 90);
}

TEST_F(UnitTowerTest, ResourceTowerPaysItsGainEachCooldownWithTheTowerPerk) {
    SetGold(0);
    PerkManager& perks = AddPerks();
    perks.rscGain = {0};
    // The tower perk adds half: 4 x 1.5 = 6 gold for each payout.
    perks.rscRscTowerGain = {0.5f};
    UnitTower& tower = MakeTower({10}, [](UnitTower& t) {
        t.type = _TowerType::Resource;
        t.stats[0].cooldown = 2;
        t.stats[0].rscGain = {4};
    });
    tower.InitTower(1);
    Run(1.9);
    EXPECT_EQ(Gold(), 0);
    Run(0.2);
    EXPECT_EQ(Gold(), 6);
    // The stun starts at about 2.1 s and ends at about 5.1 s, across the payout due at 4 s. At 4.6
    // s nothing has been paid; at 5.2 s the waiting payout has come, without a new full cooldown
    // after the stun.
    tower.ApplyStun(3);
    Run(2.5);
    EXPECT_EQ(Gold(), 6) << "a stunned resource tower produces nothing";
    Run(0.6);
    EXPECT_EQ(Gold(), 12);
}

TEST_F(UnitTowerTest, MineTriggersOnAGroundCreepInRangeAndHitsEveryGroundCreepInItsRadius) {
    TowerEvents events;
    UnitTower& mine = MakeTower({5}, [](UnitTower& t) {
        t.type = _TowerType::Mine;
        t.stats[0] = UnitStat{};
        t.stats[0].damageMin = t.stats[0].damageMax = 30;
        t.stats[0].hit = 1;
        // Range sets the mine off and aoeRadius decides who is hit, so the two differ here. The
        // creep at distance 3 lies between them: it cannot trigger the mine but is hit when
        // another creep does.
        t.stats[0].range = 2;
        t.stats[0].aoeRadius = 4;
    });
    Unit& flyer = MakeCreep({1, 0, 0}, true);
    Unit& outside = MakeCreep({0, 0, 3});
    mine.InitTower(1);
    Run(0.5);
    EXPECT_FALSE(mine.IsDestroyed()) << "flying creeps and creeps beyond the range never set it off";

    Unit& trigger = MakeCreep({1.5f, 0, 0});
    Unit& beyond = MakeCreep({0, 0, -4.5f});
    // Taken before the mine goes off, because the object may be gone by the time it is checked.
    const Ref<UnitTower> mineRef = &mine;
    Run(0.15);
    EXPECT_TRUE(!mineRef || mineRef->IsDestroyed()) << "a spent mine leaves play";
    EXPECT_EQ(outside.HP, 70) << "within the radius, though outside the range";
    EXPECT_EQ(beyond.HP, 100);
    EXPECT_EQ(flyer.HP, 100);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"destroyed"}));
    Run(0.5);
    EXPECT_EQ(trigger.HP, 70) << "a mine goes off once";
}

TEST_F(UnitTowerTest, SupportTowerBuffsTowersInRange) {
    UnitTower& support = MakeTower({10}, [](UnitTower& t) {
        t.type = _TowerType::Support;
        t.stats[0].range = 3;
        t.stats[0].buff.damageBuff = 0.25f;
    });
    UnitTower& neighbour = MakeTower({10}, {}, glm::vec3(2, 0, 0));
    UnitTower& distant = MakeTower({10}, {}, glm::vec3(6, 0, 0));
    // Initialisation clears what a tower was given, so the towers stand before the support starts.
    neighbour.InitTower(2);
    // Standing 6 away with a collider radius of 0.5, this tower is clear of the support's range of
    // 3, so its unchanged multiplier shows that range limits the buff.
    distant.InitTower(3);
    support.InitTower(1);
    Run(0.3);
    EXPECT_FLOAT_EQ(neighbour.damageBuffMul, 0.25f);
    EXPECT_FLOAT_EQ(distant.damageBuffMul, 0.0f);
}

// The towers around a support hold its level's buff: an upgrade in place raises it, the next tower's replaces it,
// and a sale takes it back.
TEST_F(UnitTowerTest, ASupportsBuffFollowsItsUpgradesAndLeavesWithIt) {
    GameObject& next = MakeTemplate("Beacon 3", 30);
    UnitTower& nextTower = *next.GetComponent<UnitTower>();
    nextTower.type = _TowerType::Support;
    nextTower.stats[0].range = 3;
    nextTower.stats[0].buff.damageBuff = 0.6f;
    UnitTower& support = MakeTower({10, 20}, [&](UnitTower& t) {
        t.type = _TowerType::Support;
        // Both levels need the range set, or the neighbour at distance 2 would depend on the
        // default range after the upgrade.
        for (UnitStat& stat : t.stats) stat.range = 3;
        t.stats[0].buff.damageBuff = 0.25f;
        t.stats[1].buff.damageBuff = 0.4f;
        t.nextLevelTowerList = {&next};
    });
    UnitTower& neighbour = MakeTower({10}, {}, glm::vec3(2, 0, 0));
    neighbour.InitTower(2);
    support.InitTower(1);
    // Recording starts after both towers are initialised, so the list holds just what the upgrades
    // and the sale announce.
    TowerEvents events;
    Run(0.3);
    ASSERT_FLOAT_EQ(neighbour.damageBuffMul, 0.25f);

    ASSERT_EQ(support.Upgrade(), "");
    // Shorter than the one-second construction, so the higher buff has to arrive while the support
    // is still being upgraded.
    Run(0.3);
    EXPECT_FLOAT_EQ(neighbour.damageBuffMul, 0.4f) << "an upgrade raises the buff of the towers in range";
    // Lets the upgrade finish before the next one is bought. The support is then at its last
    // level, so the second Upgrade moves on to the next tower.
    Run(1.5);
    ASSERT_EQ(support.Upgrade(), "");
    Run(0.3);
    EXPECT_FLOAT_EQ(neighbour.damageBuffMul, 0.6f) << "the next tower's buff, not the stronger of two";
    ASSERT_EQ(events.heard.back(), "upgrading");
    // The latest event is the start of the second upgrade, so its tower is the replacement. From
    // here the test uses that tower, since the old support has been replaced.
    UnitTower& replacement = *events.towers.back();
    ASSERT_EQ(replacement.unitName, "Beacon 3");
    Run(1.5);
    replacement.Sell();
    Run(1.5);
    EXPECT_FLOAT_EQ(neighbour.damageBuffMul, 0.0f) << "a sold support takes its buff along";
    // The list is checked as well as the multiplier, so an entry left behind by either support
    // would show up.
    EXPECT_TRUE(neighbour.activeBuffList.empty());
}

TEST(UnitTowerTemplates, EveryKindHasAContentTemplate) {
    Engine engine;
    engine.Scenes().CreateScene("Battle");
    const std::pair<const char*, _TowerType> cases[] = {
        {"Towers/GunTower", _TowerType::Turret},     {"Towers/PulseTower", _TowerType::AOE},
        {"Towers/BeaconTower", _TowerType::Support}, {"Towers/GoldMine", _TowerType::Resource},
        {"Towers/LandMine", _TowerType::Mine},       {"Towers/Wall", _TowerType::Block},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        GameObject* prefab = nullptr;
        // Stops the test on failure, as the checks below read through the prefab pointer that this
        // call fills in.
        ASSERT_EQ(Content::LoadTemplate(name, prefab), "");
        const UnitTower* tower = UnitTower::Of(prefab);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->type, type);
        EXPECT_FALSE(tower->stats.empty());
        // The first level needs at least one cost entry in the content itself, since no InitTower
        // runs here to pad the list.
        EXPECT_FALSE(tower->stats[0].cost.empty());
    }
}

}  // namespace
}  // namespace citadel
