// Creeps from the game's own templates on a road written as a scene: they walk the bend to the gate and cost life
// there, and gun towers beside the road shoot them down for their bounty, splitting creeps into splinters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/CreepDB.h"
#include "battle/field/PathTD.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Start to Bend is 12 along x and Bend to Gate is 8 along z, 20 in all. Moving a waypoint in kRoad
// changes this number, and with it the expected distances and travel times.
constexpr float kRoadLength = 20;

// The 8 life is a budget the walking test spends exactly: three arrivals take 4 and the boss takes
// the other 4. The bracket closing "objects" has to stay the last one in the string, because SetUp
// splices the guns in front of it.
constexpr char kRoad[] = R"({
  "objects": [
    { "name": "GameControl", "components": [ { "type": "GameControl", "playerLife": 8 } ] },
    { "name": "ResourceManager", "components": [ { "type": "ResourceManager" } ] },
    { "name": "Road",
      "components": [ { "type": "PathTD", "wpList": ["Road/Start", "Road/Bend", "Road/Gate"], "dynamicOffset": 0.5 } ],
      "children": [
        { "name": "Start", "position": [0, 0, 0] },
        { "name": "Bend", "position": [12, 0, 0] },
        { "name": "Gate", "position": [12, 0, 8] }
      ] }
  ]
})";

// Not a scene by itself: the leading comma continues the "objects" array of kRoad after the Road
// entry.
constexpr char kGuns[] = R"(,
    { "template": "Towers/GunTower", "name": "Gun 1", "position": [6, 0, 2] },
    { "template": "Towers/GunTower", "name": "Gun 2", "position": [10, 0, 3] })";

class CreepScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before anything can fail, since TearDown runs even after a failed assertion here
        // and restores this value. It is also the source of the copies below.
        savedRoot = Content::Root();
        // A folder of its own for each run: ctest runs the tests side by side, the one-process run among them, and
        // other checkouts on the machine may run the same tests at the same time.
        ASSERT_FALSE(scratch.Path().empty());
        root = scratch.Path();
        // Output streams do not create folders, so this one must exist before the two scenes are
        // written.
        std::filesystem::create_directories(root / "scenes");
        for (const char* folder : {"prefabs", "DB_Citadel"})
            std::filesystem::copy(savedRoot / folder, root / folder, std::filesystem::copy_options::recursive);
        std::string withGun = kRoad;
        // The last ']' closes "objects"; the brackets of the waypoint list and the children come
        // earlier. Inserting in front of it makes the guns siblings of Road.
        withGun.insert(withGun.rfind(']'), kGuns);
        // The unnamed stream closes at the end of the statement, so the scene is fully on disk
        // before a test loads it.
        std::ofstream(root / "scenes" / "Road.json") << kRoad;
        std::ofstream(root / "scenes" / "Guarded Road.json") << withGun;
        Content::SetRoot(root);
        // A fixed seed makes each run draw the same random sequence.
        Random::InitState(11);
        engine.Scenes().SetSource(&Content::LoadScene);
    }
    void TearDown() override { Content::SetRoot(savedRoot); }

    // Has to come before Spawn, which reads the start point from the path found here. The frame
    // lets the scene wake before the path is used.
    void Load(const std::string& scene) {
        ASSERT_EQ(engine.Scenes().LoadSceneNow(scene), "");
        engine.Frame(kFrame);
        GameObject* road = engine.Scenes().GetActiveScene()->FindByPath("Road");
        ASSERT_NE(road, nullptr);
        path = road->GetComponent<PathTD>();  // initialised by the battle controller as the scene woke
    }

    // Puts a creep of the template "Creeps/<kind>" at the road's start by way of the object pool.
    // Creeps that leave play are parked there, so a test can still read the returned reference,
    // and the pointers in arrived and killed, afterwards.
    UnitCreep& Spawn(const std::string& kind) {
        GameObject* prefab = Content::GetTemplate("Creeps/" + kind);
        EXPECT_NE(prefab, nullptr) << kind;
        const Transform& start = path->GetSpawnPoint()->GetTransform();
        ObjectPoolManager::New(prefab, 4);
        GameObject* spawned = ObjectPoolManager::Spawn(prefab, start.GetPosition(), start.GetRotation());
        UnitCreep& creep = *spawned->GetComponent<UnitCreep>();
        // The running number gives each creep of a test its own ID.
        creep.Init(*path, nextID++, 0);
        return creep;
    }

    static int Gold() { return ResourceManager::GetResourceList().at(0).value; }

    Engine engine;
    LogCapture log;
    std::filesystem::path savedRoot;
    test::ScratchDirectory scratch;
    std::filesystem::path root;
    PathTD* path = nullptr;
    int nextID = 0;
    // Both lists keep the order of the events, which lets a test compare them with an expected
    // sequence. They are declared before the subscriptions that fill them, so they exist first and
    // are destroyed last.
    std::vector<UnitCreep*> arrived;
    std::vector<UnitCreep*> killed;
    Subscription arrivedSub = Citadel::onCreepDestinationE.Subscribe([this](UnitCreep& c) { arrived.push_back(&c); });
    Subscription killedSub = Citadel::onCreepDestroyedE.Subscribe([this](UnitCreep& c) { killed.push_back(&c); });
};

TEST_F(CreepScenarioTest, EveryCreepOfTheDatabaseIsACollidableModelWithARoleOfItsOwn) {
    const CreepDB& database = CreepDB::Get();
    ASSERT_GE(database.creepList.size(), 8u);
    std::set<std::vector<float>> roles;
    for (size_t i = 0; i < database.creepList.size(); ++i) {
        const GameObject* prefab = database.creepList[i].Get();
        ASSERT_NE(prefab, nullptr) << i;
        SCOPED_TRACE(prefab->name);
        const UnitCreep* creep = prefab->GetComponent<UnitCreep>();
        ASSERT_NE(creep, nullptr);
        EXPECT_EQ(creep->prefabID, static_cast<int>(i));
        EXPECT_EQ(prefab->layer, creep->flying ? Citadel::GetLayerCreepF() : Citadel::GetLayerCreep());
        EXPECT_NE(prefab->GetComponent<SphereCollider>(), nullptr);
        EXPECT_FALSE(prefab->GetComponentsInChildren<MeshRenderer>(true).empty());
        ASSERT_EQ(creep->valueRscMin.size(), 1u) << "one bounty per resource";
        EXPECT_LT(creep->valueRscMin[0], creep->valueRscMax[0]);
        // A set drops equal entries, so two kinds with the same eight values would leave it
        // smaller than the database. Kinds that differ merely in name or bounty count as alike.
        roles.insert({creep->defaultHP, creep->defaultShield, creep->HPRegenRate, creep->moveSpeed,
                      static_cast<float>(creep->armorType), static_cast<float>(creep->type),
                      static_cast<float>(creep->flying), static_cast<float>(creep->spawnUponDestroyedCount)});
    }
    EXPECT_EQ(roles.size(), database.creepList.size()) << "no two kinds alike";
}

TEST_F(CreepScenarioTest, CreepsWalkTheRoadOnTheirOwnLinesAndCostLifeAtTheGate) {
    Load("Road");
    const int goldBefore = Gold();
    std::vector<UnitCreep*> wave;
    for (const char* kind : {"Basic", "Armored", "Flying"}) wave.push_back(&Spawn(kind));
    EXPECT_EQ(wave[2]->GetGameObject().layer, Citadel::GetLayerCreepF());
    EXPECT_EQ(wave[0]->GetGameObject().layer, Citadel::GetLayerCreep());
    std::set<float> lines;
    for (UnitCreep* creep : wave) {
        EXPECT_NEAR(creep->GetDistFromDestination(), kRoadLength, 1.5f) << "the road, give or take its own line";
        // The sideways offset tells the lines apart; two creeps sharing one would leave fewer than
        // three entries.
        lines.insert(creep->GetPathDynamicOffset().z);
    }
    EXPECT_EQ(lines.size(), 3u);

    const double start = Time::GameTime();
    // The condition ends the run at the third arrival, well before the 30 second limit, so the
    // clock below measures the slowest creep: 20 / 2 = 10 seconds.
    engine.RunFor(30, kFrame, [&] { return arrived.size() == 3; });
    ASSERT_EQ(arrived.size(), 3u) << "everyone reaches the gate";
    // The flier (4 a second) overtakes the basic creep (3) and the plated one (2) comes last.
    EXPECT_EQ(arrived, (std::vector<UnitCreep*>{wave[2], wave[0], wave[1]}));
    EXPECT_NEAR(Time::GameTime() - start, kRoadLength / 2, 1.0) << "at the plated creep's pace";
    EXPECT_EQ(GameControl::GetPlayerLife(), 8 - 1 - 2 - 1);
    EXPECT_EQ(Gold(), goldBefore) << "arrivals pay nothing";
    // One more frame lets the last arrival leave play before the active flags are read.
    engine.Frame(kFrame);
    for (const UnitCreep* creep : wave) EXPECT_FALSE(creep->GetGameObject().IsActiveSelf()) << "back in the pool";

    Spawn("Boss");
    engine.RunFor(30, kFrame, [] { return GameControl::IsGameOver(); });
    EXPECT_TRUE(GameControl::IsGameOver()) << "the boss takes the last 4 life";
    EXPECT_FALSE(GameControl::HasPlayerWon());
    EXPECT_EQ(GameControl::GetPlayerLife(), 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(CreepScenarioTest, GunTowersShootCreepsDownForTheirBountyAndSplitTheSplitter) {
    Load("Guarded Road");
    for (int i : {1, 2}) {
        GameObject* gun = engine.Scenes().GetActiveScene()->FindByPath("Gun " + std::to_string(i));
        ASSERT_NE(gun, nullptr);
        // These guns come with the scene instead of being built, so the test initialises them
        // itself, each with its own ID.
        gun->GetComponent<UnitTower>()->InitTower(i);
    }
    const int goldBefore = Gold();

    UnitCreep& basic = Spawn("Basic");
    // An arrival stops the run too, so a creep that slips past the guns fails the next check at
    // once instead of after 20 seconds.
    engine.RunFor(20, kFrame, [&] { return !killed.empty() || !arrived.empty(); });
    ASSERT_EQ(killed, (std::vector<UnitCreep*>{&basic})) << "shot before the gate";
    EXPECT_GE(Gold() - goldBefore, 3);
    EXPECT_LE(Gold() - goldBefore, 5);

    // Without this the next run would stop immediately on the basic creep's entry.
    killed.clear();
    UnitCreep& splitter = Spawn("Splitting");
    engine.RunFor(20, kFrame, [&] { return !killed.empty(); });
    ASSERT_EQ(killed, (std::vector<UnitCreep*>{&splitter}));
    std::vector<UnitCreep*> splinters;
    for (UnitCreep* creep : engine.Scenes().FindObjectsOfType<UnitCreep>())
        if (creep->unitName == "Splinter" && !creep->IsDestroyed()) splinters.push_back(creep);
    ASSERT_EQ(splinters.size(), 3u);
    for (const UnitCreep* splinter : splinters) {
        EXPECT_FLOAT_EQ(splinter->HP, 30 * 0.4f);
        // The splinters carry on from the stretch of road where the splitter fell, not from the
        // start.
        EXPECT_EQ(splinter->waypointID, splitter.waypointID);
    }
    // The splitter is already in killed, so four means it and its three splinters. If one splinter
    // got through, that would be 3 killed and 1 arrived, with life at 7.
    engine.RunFor(30, kFrame, [&] { return killed.size() + arrived.size() == 4; });
    EXPECT_EQ(killed.size() + arrived.size(), 4u) << "every splinter falls or reaches the gate";
    EXPECT_EQ(GameControl::GetPlayerLife(), 8 - static_cast<int>(arrived.size()));
}

}  // namespace
}  // namespace citadel
