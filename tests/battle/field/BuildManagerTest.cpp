/*
 * Checks building from the pointer to the finished purchase: snapping to tiles, the status of a
 * tile, payment, previews and drag-and-drop. Platforms are made first, since MakeManager formats
 * those that exist, then initialises and runs a frame. A test turns a world position into a screen
 * point, lets the manager fill a BuildInfo record, and passes that record on to build or to show a
 * preview. The drag tests send mouse, key and touch input through engine frames instead. Drag and
 * input state is shared beyond a single test, so the fixture resets it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/FieldViews.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/RangeIndicatorControl.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Template ids of the shipped tower database.
// Template ids of the database's towers. The build list holds the first tower of each of the seven lines (ids
// 0, 4, ..., 24; later steps are reached by upgrading), then the mine and the wall.
constexpr int kGoldMine = 0;   // resource tower, cost 30
constexpr int kGun = 4;        // turret, cost 8
constexpr int kLandMine = 28;  // mine, cost 5
constexpr int kWall = 29;      // block, cost 2
// Seven tower lines plus the mine and the wall.
constexpr int kTowerCount = 9;
constexpr int kUnlockedGun = 31;  // a turret outside the database, offered by a perk
// Places in the build list.
constexpr int kGunSlot = 1;
// Slots are indices and differ from template ids: the gun has id 4 but slot 1, the land mine id 28
// but slot 7. For the gold mine both happen to be 0.
constexpr int kLandMineSlot = 7;
constexpr int kWallSlot = 8;

// Compares with a tolerance, since positions pass through rotations and a camera projection.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The collider is one unit wide and 0.2 high before scaling, so a scale of (6, 1, 4) covers 6 by 4
// units with its top face at y 0.1. That is the height expected of tiles and built towers.
PlatformTD& MakePlatform(glm::vec3 at, glm::vec3 scale, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    GameObject& object = GameObject::Create("Platform");
    object.GetTransform().SetPositionAndRotation(at, rotation);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<BoxCollider>().size = {1, 0.2f, 1};
    return object.AddComponent<PlatformTD>();
}

// A manager over the platforms made so far, initialised and past its first frame.
BuildManager& MakeManager(float gridSize = 2, _BuildMode mode = _BuildMode::PointNBuild,
                          std::vector<int32_t> unavailable = {}) {
    GameObject& object = GameObject::Create("BuildManager");
    // The object stays inactive while the fields are filled in, so the component wakes up with its
    // settings in place.
    object.SetActive(false);
    BuildManager& manager = object.AddComponent<BuildManager>();
    manager.gridSize = gridSize;
    manager.buildMode = mode;
    manager.unavailableTowerIDList = std::move(unavailable);
    object.SetActive(true);
    manager.Init();
    Engine::Current().Frame(kFrame);
    return manager;
}

// A battle seen from straight above, with gold 1000 and a 3 × 2 cell platform of grid size 2 at the origin.
class BuildManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        engine.Scenes().CreateScene("Battle");
        control = &GameObject::Create("GameControl").AddComponent<GameControl>();
        resources = &GameObject::Create("Resources").AddComponent<ResourceManager>();
        // Registered by hand so that payments reach this manager; its single resource is the gold
        // the tests count.
        ResourceManager::instance.Set(*resources);
        resources->rscList.resize(1);
        resources->rscList[0].value = 1000;
        camera = &test::AddTopDownCamera();
    }

    // Runs while the engine member is still alive. A drag left open by a test would otherwise
    // reach into the next one, as would held buttons.
    void TearDown() override {
        UnitTower::ExitDragNDrop();
        Input::Reset();
    }

    glm::vec3 Screen(glm::vec3 world) const { return camera->WorldToScreenPoint(world); }
    // What `manager` finds at the screen point of `world`, in a record of its own.
    BuildInfo Check(const BuildManager& manager, glm::vec3 world, int towerID = -1) const {
        BuildInfo info;
        manager.CheckBuildPoint(Screen(world), info, towerID);
        return info;
    }
    int Gold() const { return resources->rscList[0].value; }

    // An obstacle collider of `layer` standing at `at`.
    GameObject& MakeObstacle(glm::vec3 at, int layer) {
        GameObject& object = GameObject::Create("Obstacle");
        object.layer = layer;
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.4f;
        return object;
    }

    // Looks the tower up by template id, not by slot, and skips entries without a tower. An
    // unknown id throws, which fails the test at once instead of handing back null.
    static const UnitTower& Template(int towerID) {
        for (const Ref<GameObject>& entry : TowerDB::Get().towerList)
            if (const UnitTower* tower = UnitTower::Of(entry); tower && tower->prefabID == towerID) return *tower;
        throw std::runtime_error("no such tower in the database");
    }

    Engine engine;
    GameControl* control = nullptr;
    ResourceManager* resources = nullptr;
    Camera* camera = nullptr;
};

TEST_F(BuildManagerTest, TilePositionSnapsToTheCellCentre) {
    PlatformTD& platform = MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    // Three cells along x have their centres at -2, 0 and 2; two cells along z have theirs at -1
    // and 1. So 0.9 belongs to centre 0 but 1.2 to centre 2, and z 0.4 goes to 1.
    ASSERT_EQ(platform.size, glm::vec2(3, 2));
    ExpectNear(manager.GetTilePos(platform, {0.9f, 0, 0.4f}), {0, 0, 1});
    ExpectNear(manager.GetTilePos(platform, {1.2f, 0, -0.2f}), {2, 0, -1});
}

TEST_F(BuildManagerTest, TilePositionFollowsThePlatformsYaw) {
    PlatformTD& platform = MakePlatform({10, 0, 0}, {6, 1, 4}, EulerDegrees(0, 90, 0));
    BuildManager& manager = MakeManager();
    // In the platform's frame x runs along world -z and z along world +x.
    ExpectNear(manager.GetTilePos(platform, {10.4f, 0, -0.9f}), {11, 0, 0});
    ExpectNear(manager.GetTilePos(platform, {9.8f, 0, -1.2f}), {9, 0, -2});
}

TEST(BuildManagerFormatting, InitialisationFormatsPlatformsToWholeCells) {
    struct Case {
        float gridSize;
        glm::vec3 scale;
        float expectedGrid;
        glm::vec3 formatted;
        glm::vec2 size;
    };
    // The cell count is the scale divided by the grid size, rounded, with at least one cell: 5.1 /
    // 2 = 2.55 gives 3 cells and scale 6, while 0.5 / 2 = 0.25 still gives one. The y scale
    // becomes 1. A grid size of 0.1 is raised to 0.25, so a scale of 1 holds 4 cells.
    const Case cases[] = {
        {2, {5.1f, 3, 2.9f}, 2, {6, 1, 2}, {3, 1}},
        {2, {5, 1, 3}, 2, {4, 1, 4}, {2, 2}},  // 2.5 and 1.5 cells round to the even neighbour
        {2, {0.5f, 1, 0.5f}, 2, {2, 1, 2}, {1, 1}},
        {0.1f, {1, 1, 1}, 0.25f, {1, 1, 1}, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.gridSize << " scale " << c.scale.x << "," << c.scale.z);
        // A fresh engine for each case keeps earlier platforms and managers out of the next one.
        Engine engine;
        engine.Scenes().CreateScene("Battle");
        // The pitch of 20 degrees must be gone after initialisation, as the upright check below
        // shows.
        PlatformTD& platform = MakePlatform({0, 0, 0}, c.scale, EulerDegrees(20, 30, 0));
        BuildManager& manager = MakeManager(c.gridSize);
        EXPECT_FLOAT_EQ(manager.GetGridSize(), c.expectedGrid);
        ExpectNear(platform.GetTransform().GetLocalScale(), c.formatted);
        EXPECT_EQ(platform.size, c.size);
        EXPECT_EQ(platform.GetGameObject().layer, Citadel::GetLayerPlatform());
        const glm::vec3 up = platform.GetTransform().GetRotation() * glm::vec3(0, 1, 0);
        ExpectNear(up, {0, 1, 0});
    }
}

TEST_F(BuildManagerTest, BuildableTowersFollowTheDatabaseWithoutExclusionsAndWithUnlocks) {
    // The perk manager and its unlock must exist before MakeManager, which collects the buildable
    // towers during initialisation.
    PerkManager& perks = GameObject::Create("Perks").AddComponent<PerkManager>();
    GameObject* unlocked = Content::GetTemplate("Towers/GunTower");
    perks.unlockedTowerList = {unlocked};
    PlatformTD& platform = MakePlatform({0, 0, 0}, {6, 1, 4});
    platform.unavailableTowerIDList = {kGun};
    BuildManager& manager = MakeManager(2, _BuildMode::PointNBuild, {kWall});
    // The manager's id list holds the database towers that are left: the wall is excluded for the
    // whole battle, the gun just on this platform. The unlocked turret is absent from this list
    // but present in the platform's.
    EXPECT_EQ(manager.availableTowerIDList, (std::vector<int32_t>{0, kGun, 8, 12, 16, 20, 24, kLandMine}));
    // Nine database towers, less the wall, plus the unlocked one, make nine again.
    ASSERT_EQ(manager.GetTowerListCount(), kTowerCount);
    EXPECT_EQ(manager.GetTowerList().back().Get(), unlocked) << "perk unlocks come last";
    EXPECT_EQ(platform.availableTowerIDList, (std::vector<int32_t>{0, 8, 12, 16, 20, 24, kLandMine, kUnlockedGun}));
    ASSERT_EQ(manager.sampleTowerList.size(), static_cast<size_t>(kTowerCount));
    for (const Ref<UnitTower>& sample : manager.sampleTowerList) {
        EXPECT_TRUE(sample->isSampleTower);
        EXPECT_FALSE(sample->GetGameObject().IsActive());
        // Samples are inactive, so the search has to include inactive objects. A preview with a
        // collider could be found by the very tile check it accompanies.
        EXPECT_TRUE(sample->GetGameObject().GetComponentsInChildren<Collider>(true).empty());
    }
}

TEST_F(BuildManagerTest, CheckBuildPointReportsEachStatus) {
    PlatformTD& platform = MakePlatform({0, 0, 0}, {6, 1, 4});
    platform.unavailableTowerIDList = {kWall};
    BuildManager& manager = MakeManager();
    // One obstacle stands at the centre of tile (-2, -1) on the tower layer, the other at (2, 1)
    // on the terrain layer; the first takes its tile, the second does not.
    MakeObstacle({-2, 0.5f, -1}, Citadel::GetLayerTower());
    MakeObstacle({2, 0.5f, 1}, Citadel::GetLayerTerrain());
    struct Case {
        const char* name;
        glm::vec3 world;
        int towerID;
        _TileStatus status;
        std::string refusal;
    };
    const Case cases[] = {
        {"free tile", {0.3f, 0, 0.6f}, -1, _TileStatus::Available, ""},
        {"allowed tower", {0.3f, 0, 0.6f}, kGun, _TileStatus::Available, ""},
        {"tower not allowed here",
         {0.3f, 0, 0.6f},
         kWall,
         _TileStatus::Unavailable,
         "That tower cannot be built on this platform"},
        {"tile with a tower", {-1.5f, 0, -1.2f}, -1, _TileStatus::NoPlatform, "That tile is taken"},
        {"terrain does not take a tile", {1.6f, 0, 0.7f}, -1, _TileStatus::Available, ""},
        {"beside the platform", {8, 0, 0}, -1, _TileStatus::NoPlatform, "Invalid build position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A taken tile and a miss share the status NoPlatform. The refusal text tells them apart
        // by whether the record names a platform.
        const BuildInfo info = Check(manager, c.world, c.towerID);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(BuildManager::RefusalText(info), c.refusal);
        EXPECT_FALSE(manager.indicatorBuildTile->IsActive()) << "asking shows nothing";
        EXPECT_FALSE(manager.indicatorCursor->IsActive());
    }
    const BuildInfo info = Check(manager, {0.3f, 0, 0.6f}, -1);
    EXPECT_EQ(info.platform.Get(), &platform);
    ExpectNear(info.position, {0, 0.1f, 1});
    // These are slots in the build list, not template ids. Slot 8, the wall, is missing because
    // the platform excludes it.
    EXPECT_EQ(info.availableTowerIDList, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, kLandMineSlot}))
        << "indices of the allowed towers";
}

// A drag and a bot check tile after tile into one record: each answer stands alone, and once the record has held
// the longest tower list, checking touches the heap no more.
TEST_F(BuildManagerTest, ARecordCheckedAgainHoldsOnlyTheNewAnswer) {
    PlatformTD& platform = MakePlatform({0, 0, 0}, {6, 1, 4});
    const BuildManager& manager = MakeManager();
    MakeObstacle({-2, 0.5f, -1}, Citadel::GetLayerTower());
    struct Case {
        const char* name;
        glm::vec3 world;
        _TileStatus status;
        const PlatformTD* platform;
        size_t towers;
    };
    // The order is deliberate: a full answer comes first, so a later row fails if the platform or
    // the tower list of the previous answer is left behind, and the last row shows that the record
    // fills up again.
    const Case cases[] = {
        {"free tile", {0.3f, 0, 0.6f}, _TileStatus::Available, &platform, 9},
        {"tile with a tower", {-1.5f, 0, -1.2f}, _TileStatus::NoPlatform, &platform, 0},
        {"beside the platform", {8, 0, 0}, _TileStatus::NoPlatform, nullptr, 0},
        {"free tile again", {0.3f, 0, 0.6f}, _TileStatus::Available, &platform, 9},
    };
    BuildInfo info;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.CheckBuildPoint(Screen(c.world), info);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(info.platform.Get(), c.platform);
        EXPECT_EQ(info.availableTowerIDList.size(), c.towers);
    }
    // The same record is source and result here, so the tile has to be read from it before its old
    // contents are cleared.
    manager.CheckBuildTile(info, info, kGun);
    EXPECT_EQ(info.status, _TileStatus::Available) << "a record checked again in place";
    EXPECT_EQ(info.availableTowerIDList.size(), 9u);

    // Counting starts after the record has grown to nine towers. The loop leaves out the traces
    // and expectations of the one above, whose own allocations would be counted as well.
    const uint64_t before = bench::AllocationCount();
    for (const Case& c : cases) manager.CheckBuildPoint(Screen(c.world), info);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

TEST_F(BuildManagerTest, WithoutACameraNothingIsUnderThePointer) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    // The screen point is worked out while the camera is still enabled, so the check gets a point
    // that would otherwise hit the platform.
    const glm::vec3 pointer = Screen({0, 0, 0});
    camera->SetEnabled(false);
    BuildInfo info;
    manager.CheckBuildPoint(pointer, info);
    EXPECT_EQ(info.status, _TileStatus::NoPlatform);
}

TEST_F(BuildManagerTest, BuildingClosesWhileCreepsAreInPlayWhenConfigured) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    manager.disableBuildWhenInPlay = true;
    GameObject& creepObject = GameObject::Create("Creep");
    // A bare unit with the creep flag is enough to close building. Once it is marked destroyed it
    // no longer counts, even though its object still exists.
    creepObject.AddComponent<Unit>().isCreep = true;
    EXPECT_EQ(Check(manager, {0, 0, 0}).status, _TileStatus::NotInBuildPhase);
    creepObject.GetComponent<Unit>()->destroyed = true;
    EXPECT_EQ(Check(manager, {0, 0, 0}).status, _TileStatus::Available);
}

// Which of the three signal colours a tile shows.
enum class Signal { Go, Refused, Wait };
Signal SignalOf(glm::vec4 color) {
    if (color.g > color.r) return Signal::Go;
    return color.g < 0.5f * color.r ? Signal::Refused : Signal::Wait;
}

TEST_F(BuildManagerTest, TheBuildTileShowsItsStatusInColour) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager(2, _BuildMode::DragNDrop);
    struct Case {
        _TileStatus status;
        bool shown;
        Signal signal;
    };
    const Case cases[] = {
        {_TileStatus::Available, true, Signal::Go},        {_TileStatus::Unavailable, true, Signal::Refused},
        {_TileStatus::Blocked, true, Signal::Refused},     {_TileStatus::NotInBuildPhase, true, Signal::Wait},
        {_TileStatus::NoPlatform, false, Signal::Refused},
    };
    // One real check supplies the tile; the loop then overwrites just the status, so nothing but
    // the colour and visibility can differ.
    BuildInfo info = Check(manager, {2, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        info.status = c.status;
        manager.ShowBuildTileIndicator(info);
        ASSERT_EQ(manager.indicatorBuildTile->IsActive(), c.shown);
        // A hidden tile's colour is of no interest.
        if (!c.shown) continue;
        EXPECT_EQ(SignalOf(manager.indicatorBuildTile->GetComponent<MeshRenderer>()->color), c.signal);
    }

    // While building is closed the tile under the pointer is still named, so it can be shown waiting.
    manager.disableBuildWhenInPlay = true;
    GameObject::Create("Creep").AddComponent<Unit>().isCreep = true;
    const BuildInfo closed = Check(manager, {2, 0, 1});
    EXPECT_EQ(closed.status, _TileStatus::NotInBuildPhase);
    ExpectNear(closed.position, {2, 0.1f, 1});
    // The build phase is judged ahead of the tile, so even a point beside the platform answers
    // that building is closed.
    EXPECT_EQ(Check(manager, {9, 0, 9}).status, _TileStatus::NotInBuildPhase) << "off the platform";
}

TEST_F(BuildManagerTest, BuildRefusalsSpendNothing) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& pointManager = MakeManager();
    // Taken before the obstacle is placed, and for another tile, so it stays valid for the rows
    // that must fail for other reasons.
    const BuildInfo free = Check(pointManager, {0, 0, 0});
    MakeObstacle({2, 0.5f, 1}, Citadel::GetLayerTower());
    const BuildInfo taken = Check(pointManager, {2, 0, 1});
    struct Case {
        const char* name;
        int towerID;
        const BuildInfo* info;
        bool dragNDrop;
        int gold;
        std::string answer;
    };
    // Without a record the answer depends on the mode: point-and-build asks for a tile first, a
    // drag calls the position invalid. In the last row 7 gold falls one short of the gun's price
    // of 8.
    const Case cases[] = {
        {"no tile chosen", kGun, nullptr, false, 1000, "Select a Build Point First"},
        {"no tile at the end of a drag", kGun, nullptr, true, 1000, "Invalid build position"},
        {"tile taken", kGun, &taken, false, 1000, "That tile is taken"},
        {"resource tower before the first wave", kGoldMine, &free, false, 1000, "Cant Build Tower before spawn start"},
        {"cannot pay", kGun, &free, false, 7, "Insufficient Resource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointManager.buildMode = c.dragNDrop ? _BuildMode::DragNDrop : _BuildMode::PointNBuild;
        // Set again for each row, because the last one lowers the gold.
        resources->rscList[0].value = c.gold;
        EXPECT_EQ(pointManager._BuildTower(Template(c.towerID), c.info), c.answer);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(pointManager.GetTowerCount(), 0);
    }
}

// The record of an earlier check only names the tile: what stands on it is asked again when the tower is built.
TEST_F(BuildManagerTest, BuildingChecksTheTileAgain) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    const BuildInfo free = Check(manager, {2, 0, 1}, kGun);
    ASSERT_EQ(free.status, _TileStatus::Available);
    GameObject& obstacle = MakeObstacle({2, 0.5f, 1}, Citadel::GetLayerTower());
    // The record still says Available, yet the obstacle placed since then refuses the tower.
    EXPECT_EQ(manager._BuildTower(Template(kGun), &free), "That tile is taken");
    const BuildInfo taken = Check(manager, {2, 0, 1}, kGun);
    ASSERT_EQ(taken.status, _TileStatus::NoPlatform);
    manager.disableBuildWhenInPlay = true;
    GameObject& creep = GameObject::Create("Creep");
    creep.AddComponent<Unit>().isCreep = true;
    // The tile is taken and a creep is in play; the closed build phase is the reason given.
    EXPECT_EQ(manager._BuildTower(Template(kGun), &free), "No building while creeps are on the field");
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(manager.GetTowerCount(), 0);

    // Removed at once, not at the end of a frame, because no frame runs before the next attempt.
    DestroyImmediate(obstacle);
    DestroyImmediate(creep);
    // The refused record still names its platform and position, which is enough to build once the
    // tile is free.
    EXPECT_EQ(manager._BuildTower(Template(kGun), &taken), "") << "the tile was freed since the refusal";
    EXPECT_EQ(manager.GetTowerCount(), 1);
    EXPECT_EQ(Gold(), 992);
}

TEST_F(BuildManagerTest, BuildingPaysPlacesAndStartsConstruction) {
    std::vector<UnitTower*> constructing;
    Subscription heard =
        Citadel::onTowerConstructingE.Subscribe([&](UnitTower& tower) { constructing.push_back(&tower); });
    // Turned by half a circle, which maps the cells onto each other: (0.3, 0.6) still snaps to
    // world (0, 1).
    PlatformTD& platform = MakePlatform({0, 0, 0}, {6, 1, 4}, EulerDegrees(0, 180, 0));
    BuildManager& manager = MakeManager();
    const BuildInfo info = Check(manager, {0.3f, 0, 0.6f}, kGun);
    ASSERT_EQ(info.status, _TileStatus::Available);
    // BuildTower takes a slot of the build list, whereas _BuildTower takes the template itself.
    EXPECT_EQ(manager.BuildTower(kGunSlot, &info), "");
    // The gun's price of 8 is paid when construction starts, not when it ends.
    EXPECT_EQ(Gold(), 992);
    ASSERT_EQ(constructing.size(), 1u);
    UnitTower& tower = *constructing[0];
    EXPECT_EQ(tower.prefabID, kGun);
    // Instance ids start at 1 and are handed out as towers are placed.
    EXPECT_EQ(tower.instanceID, 1);
    EXPECT_EQ(manager.GetTowerCount(), 1);
    EXPECT_TRUE(tower.IsInConstruction());
    ExpectNear(tower.GetPosition(), info.position);
    EXPECT_EQ(tower.occupiedPlatform.Get(), &platform);
    EXPECT_FALSE(manager.indicatorBuildTile->IsActive());
    EXPECT_EQ(Check(manager, {0.3f, 0, 0.6f}).status, _TileStatus::NoPlatform) << "tile now taken";

    // Resource towers are refused until the game has started, so the flag is set before the gold
    // mine is tried.
    control->gameStarted = true;
    const BuildInfo other = Check(manager, {-2, 0, -1}, kGoldMine);
    EXPECT_EQ(manager._BuildTower(Template(kGoldMine), &other), "") << "resource towers once the game started";
    EXPECT_EQ(manager.GetTowerCount(), 2);
}

// A scene without resources has nothing to pay or to earn, and building, mining and selling go on all the same.
TEST_F(BuildManagerTest, WithoutAResourceManagerTowersAreBuiltMineAndAreSold) {
    // Destroyed before the manager is made, so the whole test runs without resources. The
    // fixture's pointer is cleared because it would dangle.
    DestroyImmediate(resources->GetGameObject());
    resources = nullptr;
    // References that turn false once their tower is destroyed, which is how the end of the sale
    // is noticed.
    std::vector<Ref<UnitTower>> built;
    Subscription heard = Citadel::onTowerConstructingE.Subscribe([&](UnitTower& tower) { built.emplace_back(&tower); });
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    control->gameStarted = true;
    const BuildInfo gunTile = Check(manager, {2, 0, 1}, kGun);
    EXPECT_EQ(manager.BuildTower(kGunSlot, &gunTile), "");
    const BuildInfo mineTile = Check(manager, {-2, 0, -1}, kGoldMine);
    EXPECT_EQ(manager._BuildTower(Template(kGoldMine), &mineTile), "");
    ASSERT_EQ(built.size(), 2u);
    engine.RunFor(45, kFrame);  // built, and the mine has paid into nothing
    heard.Reset();              // a sale announces its countdown as a construction too
    // With the subscription gone, the sale's announcement cannot append to this list while the
    // loop walks through it.
    for (const Ref<UnitTower>& tower : built) tower->Sell();
    // Selling takes time: the towers disappear after a countdown, which these five seconds cover.
    engine.RunFor(5, kFrame);
    for (const Ref<UnitTower>& tower : built) EXPECT_FALSE(tower) << "sold and gone";
}

TEST_F(BuildManagerTest, PointAndBuildPreviewShowsOneTowerAtATime) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    const BuildInfo info = Check(manager, {2, 0, 1});
    // The first argument is a slot and selects the sample made for that entry of the build list.
    manager.ShowSampleTower(1, &info);
    EXPECT_EQ(manager.currentSampleID, 1);
    EXPECT_TRUE(manager.GetSampleTower(1)->GetGameObject().IsActive());
    ExpectNear(manager.GetSampleTower(1)->GetPosition(), info.position);
    manager.ShowSampleTower(2, &info);
    EXPECT_FALSE(manager.GetSampleTower(1)->GetGameObject().IsActive());
    EXPECT_TRUE(manager.GetSampleTower(2)->GetGameObject().IsActive());
    // Without a tile the call is ignored, so sample 2 stays out.
    manager.ShowSampleTower(3, nullptr);
    EXPECT_EQ(manager.currentSampleID, 2) << "no record, no change";
    manager.ClearSampleTower();
    EXPECT_EQ(manager.currentSampleID, -1);
    EXPECT_FALSE(manager.GetSampleTower(2)->GetGameObject().IsActive());
    // A sample can be found by template or by slot, and both lead to the same object. A slot
    // beyond the list gives null.
    EXPECT_EQ(manager.GetSampleTower(Template(kWall)), manager.GetSampleTower(kWallSlot));
    EXPECT_EQ(manager.GetSampleTower(99), nullptr);
    // Unlike the sample lookup by number, this one takes a template id, so 28 finds the land mine
    // and an unknown 42 gives null.
    EXPECT_EQ(manager.GetBuildableTower(kLandMine), &Template(kLandMine));
    EXPECT_EQ(manager.GetBuildableTower(42), nullptr);
}

TEST_F(BuildManagerTest, APreviewShowsItsRangeWhileItIsOut) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    GameObject::Create("RangeIndicatorControl").AddComponent<RangeIndicatorControl>().Init();
    const BuildInfo info = Check(manager, {2, 0, 1});
    manager.ShowSampleTower(kGunSlot, &info);
    // The range display follows the preview once a frame, so a frame has to pass after showing or
    // clearing it.
    engine.Frame(kFrame);
    EXPECT_EQ(RangeIndicatorControl::GetShownTower(), manager.GetSampleTower(kGunSlot));
    manager.ClearSampleTower();
    engine.Frame(kFrame);
    EXPECT_EQ(RangeIndicatorControl::GetShownTower(), nullptr);

    manager.buildMode = _BuildMode::DragNDrop;
    // Starting a drag brings out the sample too, and its range shows without the mouse having
    // moved.
    ASSERT_EQ(manager.StartDragNDrop(kWallSlot), "");
    engine.Frame(kFrame);
    EXPECT_EQ(RangeIndicatorControl::GetShownTower(), manager.GetSampleTower(kWallSlot));
}

TEST_F(BuildManagerTest, NewBuildableTowerIsAddedOnce) {
    PlatformTD& platform = MakePlatform({0, 0, 0}, {6, 1, 4});
    // The wall is left out at first, so there is a database tower that can still be added.
    BuildManager& manager = MakeManager(2, _BuildMode::PointNBuild, {kWall});
    int raised = 0;
    Subscription heard = Citadel::onNewBuildableTowerE.Subscribe([&](UnitTower&) { ++raised; });
    // The lookup returns a const template, while AddNewTower takes a mutable reference.
    UnitTower& wall = const_cast<UnitTower&>(Template(kWall));
    // The first call extends the manager's list, the platform's list and the samples and raises
    // the event; the second finds the tower present and changes nothing.
    manager.AddNewTower(wall);
    manager.AddNewTower(wall);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(manager.GetTowerListCount(), kTowerCount);
    EXPECT_EQ(manager.availableTowerIDList.back(), kWall);
    EXPECT_EQ(platform.availableTowerIDList.back(), kWall);
    ASSERT_NE(manager.GetSampleTower(wall), nullptr);
}

TEST_F(BuildManagerTest, DesignerPlacedTowersSnapToTheirTileAndActAtOnce) {
    MakePlatform({0, 0, 0}, {6, 1, 4});
    BuildManager& manager = MakeManager();
    LogCapture log;
    // Placed off the centre of its tile: (1.7, 0.3) has to move to (2, 1).
    GameObject& onPlatform =
        Instantiate(*Content::GetTemplate("Towers/Wall"), {1.7f, 0.1f, 0.3f}, glm::quat(1, 0, 0, 0));
    GameObject& offPlatform = Instantiate(*Content::GetTemplate("Towers/Wall"), {20, 0, 20}, glm::quat(1, 0, 0, 0));
    UnitTower& placed = *onPlatform.GetComponent<UnitTower>();
    UnitTower& stray = *offPlatform.GetComponent<UnitTower>();
    manager.PreBuildTower(placed);
    manager.PreBuildTower(stray);
    ExpectNear(placed.GetPosition(), {2, 0.1f, 1});
    EXPECT_EQ(placed.instanceID, 1);
    EXPECT_FALSE(placed.IsInConstruction());
    EXPECT_TRUE(placed.occupiedPlatform);
    // A tower without a platform keeps its position but still gets an instance id; the message is
    // logged for this tower alone.
    ExpectNear(stray.GetPosition(), {20, 0, 20});
    EXPECT_EQ(stray.instanceID, 2);
    EXPECT_EQ(log.Count("no platform found for pre-placed tower"), 1u);
}

TEST_F(BuildManagerTest, HoverIndicatorMarksFreeTilesOnly) {
    // The quarter turn swaps the sides: cells now have centres at x -1 and 1 and at z -2, 0 and 2.
    MakePlatform({0, 0, 0}, {6, 1, 4}, EulerDegrees(0, 90, 0));
    BuildManager& manager = MakeManager();
    // Both obstacles lie under their test pointers: (0.2, 1.7) is about 0.36 from the centre at
    // (0, 2), inside the radius of 0.4. They differ in layer, and the creep's layer is the one
    // looked through.
    MakeObstacle({0, 0.5f, 2}, 0);
    MakeObstacle({0, 0.5f, -2}, Citadel::GetLayerCreep());
    struct Case {
        const char* name;
        glm::vec3 world;
        bool shown;
    };
    const Case cases[] = {
        {"free tile", {1.2f, 0, 0.3f}, true},
        {"a creep does not hide it", {0.2f, 0, -1.7f}, true},
        {"an obstacle does", {0.2f, 0, 1.7f}, false},
        {"off the platforms", {9, 0, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.SetTileIndicator(Screen(c.world));
        EXPECT_EQ(manager.indicatorCursor->IsActive(), c.shown);
    }
    // Shown again after the hidden rows, now for its place: (1.2, 0.3) snaps to (1, 0) on the top
    // face.
    manager.SetTileIndicator(Screen({1.2f, 0, 0.3f}));
    ExpectNear(manager.indicatorCursor->GetTransform().GetPosition(), {1, 0.1f, 0});
}

// Drag-and-drop, driven through the input a player would give.
class DragNDropTest : public BuildManagerTest {
protected:
    void SetUp() override {
        BuildManagerTest::SetUp();
        MakePlatform({0, 0, 0}, {6, 1, 4});
        manager = &MakeManager(2, _BuildMode::DragNDrop);
    }
    // The frame is part of the move, because a drag follows the pointer when the engine updates.
    void MoveMouse(glm::vec3 world) {
        const glm::vec3 screen = Screen(world);
        Input::SetMousePosition({screen.x, screen.y});
        engine.Frame(kFrame);
    }
    // Press and release fall into separate frames, so the drag sees a full click whichever of the
    // two it acts on.
    void Click(int button) {
        Input::PressMouseButton(button);
        engine.Frame(kFrame);
        Input::ReleaseMouseButton(button);
        engine.Frame(kFrame);
    }

    BuildManager* manager = nullptr;
    std::vector<std::string> messages;
    std::vector<bool> dragging;
    std::vector<UnitTower*> built;
    // The subscriptions come after the vectors they fill and are therefore destroyed before them.
    Subscription heardMessage =
        Citadel::onGameMessageE.Subscribe([this](const std::string& msg) { messages.push_back(msg); });
    Subscription heardDrag = Citadel::onDragNDropE.Subscribe([this](bool flag) { dragging.push_back(flag); });
    Subscription heardBuild = Citadel::onTowerConstructingE.Subscribe([this](UnitTower& t) { built.push_back(&t); });
};

TEST_F(DragNDropTest, StartRefusals) {
    // StartDragNDrop takes a slot. The gold mine's id works here because it is also slot 0.
    EXPECT_EQ(manager->StartDragNDrop(kGoldMine), "Cant Build Tower before spawn start");
    resources->rscList[0].value = 4;
    EXPECT_EQ(manager->StartDragNDrop(kGunSlot), "Insufficient Resource") << "the player's words, no index";
    EXPECT_FALSE(UnitTower::InDragNDrop());
}

TEST_F(DragNDropTest, ALeftClickOnAFreeTileBuildsTheDraggedTower) {
    // In drag mode a build request without a tile starts a drag and answers with an empty text,
    // instead of asking for a tile.
    ASSERT_EQ(manager->BuildTower(kGunSlot, nullptr), "");
    UnitTower& preview = *manager->GetSampleTower(kGunSlot);
    EXPECT_TRUE(preview.GetGameObject().IsActive());
    MoveMouse({1.6f, 0, 0.7f});
    EXPECT_TRUE(BuildManager::InDragNDrop());
    ExpectNear(preview.GetPosition(), {2, 0.1f, 1});
    EXPECT_TRUE(manager->indicatorBuildTile->IsActive());
    MoveMouse({9, 0, 9});
    EXPECT_FALSE(manager->indicatorBuildTile->IsActive());
    // The near plane lies at y 29.7, so 30 units further down is -0.3. Off the platforms the
    // preview thus floats at a fixed distance from the camera.
    EXPECT_NEAR(preview.GetPosition().y, 29.7f - 30, 1e-3f)
        << "off the platforms: 30 units down the ray from the near plane";
    MoveMouse({1.6f, 0, 0.7f});
    Click(0);
    ASSERT_EQ(built.size(), 1u);
    ExpectNear(built[0]->GetPosition(), {2, 0.1f, 1});
    EXPECT_EQ(Gold(), 992);
    EXPECT_FALSE(BuildManager::InDragNDrop());
    EXPECT_FALSE(preview.GetGameObject().IsActive());
    // The drag event is raised once at the start and once at the end; moving off the platform and
    // back raises nothing.
    EXPECT_EQ(dragging, (std::vector<bool>{true, false}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DragNDropTest, CancellingBuildsNothing) {
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"escape", [] { Input::PressKey(_KeyCode::Escape); }},
        {"right click", [] { Input::PressMouseButton(1); }},
        {"exit", [] { BuildManager::ExitDragNDrop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(manager->StartDragNDrop(kGunSlot), "");
        // Puts the preview over a free tile first, so that a cancel mistaken for a placement would
        // build a tower and cost gold.
        MoveMouse({0, 0, 0});
        c.cancel();
        engine.Frame(kFrame);
        // Releases the key or button and gives the engine a frame to see it, so the next case does
        // not start with it still held.
        Input::Reset();
        engine.Frame(kFrame);
        EXPECT_FALSE(BuildManager::InDragNDrop());
        EXPECT_FALSE(manager->GetSampleTower(kGunSlot)->GetGameObject().IsActive());
    }
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Gold(), 1000);
}

TEST_F(DragNDropTest, ARefusedPlacementBecomesAGameMessage) {
    ASSERT_EQ(manager->StartDragNDrop(kGunSlot), "");
    MoveMouse({9, 0, 9});
    Click(0);
    // The refused placement ended the first drag as well, so a new one has to be started for the
    // second refusal.
    ASSERT_EQ(manager->StartDragNDrop(kGunSlot), "");
    MoveMouse({0, 0, 0});
    // The gold drops after the drag has begun, because starting one with less than 8 would be
    // refused at once. The price is therefore checked again at the drop.
    resources->rscList[0].value = 3;
    Click(0);
    EXPECT_EQ(messages, (std::vector<std::string>{"Invalid build position", "Insufficient Resource"}));
    EXPECT_TRUE(built.empty());
}

TEST_F(DragNDropTest, AClickOnTheInterfaceEndsTheDragWithoutBuilding) {
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    const glm::vec3 tile = Screen({0, 0, 0});
    GameObject& button = GameObject::Create("Button", &canvas.GetTransform());
    // A button of 40 by 40 pixels with its corner 20 short of the tile's screen point on both
    // axes, so the click lands in its middle while a free tile lies underneath.
    button.AddComponent<RectTransform>().PlaceInParent({tile.x - 20, tile.y - 20}, {40, 40});
    // The image gives the button something for the pointer to hit.
    button.AddComponent<Image>();
    ASSERT_EQ(manager->StartDragNDrop(kGunSlot), "");
    MoveMouse({0, 0, 0});
    Click(0);
    EXPECT_FALSE(BuildManager::InDragNDrop());
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DragNDropTest, LiftingTheFingerBuilds) {
    const glm::vec3 screen = Screen({-1.7f, 0, -0.6f});
    Input::BeginTouch(3, {screen.x, screen.y});
    // The touch id ties the drag to this finger, so it has to be down already and lifting it is
    // what places the tower.
    ASSERT_EQ(manager->StartDragNDrop(kLandMineSlot, 3), "");
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    Input::EndTouch(3);
    engine.Frame(kFrame);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->prefabID, kLandMine);
    // The finger at (-1.7, -0.6) snaps to tile (-2, -1); the drop uses the tile found while the
    // touch was held.
    ExpectNear(built[0]->GetPosition(), {-2, 0.1f, -1});
}

}  // namespace
}  // namespace citadel
