// A battle in full swing touches the heap in no frame once it has warmed up: turrets scan, turn and fire, their
// projectiles fly, hit and leave their effects, and creeps walk round a looping path, all from pools and memory
// kept between frames. Allocations are counted on the test's thread only.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/PathTD.h"
#include "battle/field/UnitCreep.h"
#include "battle/units/DamageTable.h"
#include "battle/units/Unit.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Random.h"
#include "platform/engine/Subscription.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 4800;  // pools, lists and routine frames have seen their busiest moment
constexpr int kCountedFrames = 600;

class SteadyBattleAllocationScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().SetSource(&Content::LoadScene);
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Proving Ground"), "");
        Random::InitState(21);
        GameControl::instance->playerLife = 1 << 30;  // the creeps go round and round, costing life each time
        GameObject* turret = Content::GetTemplate("Units/Turret");
        GameObject* creep = Content::GetTemplate("Creeps/Basic");
        ASSERT_TRUE(turret && creep);
        PathTD& path = AddLoop();
        for (int i = 0; i < 40; ++i) {
            GameObject& copy = Instantiate(*creep, path.GetSpawnPoint()->GetTransform().GetPosition(), {1, 0, 0, 0});
            auto* unit = copy.GetComponent<UnitCreep>();
            unit->defaultHP = 1e9f;  // hit by every shot, killed by none
            unit->moveSpeed = Random::Range(1.0f, 4.0f);
            unit->Init(path, i + 1, 0);
        }
        for (const glm::vec3 at :
             {glm::vec3(0, 0, 0), glm::vec3(12, 0, 0), glm::vec3(0, 0, 12), glm::vec3(12, 0, 12)}) {
            Unit* unit = Instantiate(*turret, at, {1, 0, 0, 0}).GetComponent<Unit>();
            unit->Init();
            unit->maskTarget = LayerMask::Of(Citadel::GetLayerCreep()).bits;
            unit->StartRoutine(unit->ScanForTargetRoutine());
            unit->StartRoutine(unit->TurretRoutine());
        }
    }

    // A square round the turrets, walked for ever.
    static PathTD& AddLoop() {
        GameObject& object = GameObject::Create("Loop");
        object.SetActive(false);
        PathTD& path = object.AddComponent<PathTD>();
        path.createPathLine = false;
        path.loop = true;
        const glm::vec3 points[] = {{-4, 0, -4}, {16, 0, -4}, {16, 0, 16}, {-4, 0, 16}, {-4, 0, -4}};
        for (size_t i = 0; i < std::size(points); ++i) {
            GameObject& waypoint = GameObject::Create("Waypoint" + std::to_string(i), &object.GetTransform());
            waypoint.GetTransform().SetPosition(points[i]);
            path.wpList.emplace_back(&waypoint);
        }
        object.SetActive(true);
        path.Init();
        return path;
    }

    Engine engine;
};

TEST_F(SteadyBattleAllocationScenarioTest, NoFrameAllocatesOnceWarmedUp) {
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(kFrame);
    int hits = 0;  // the battle must really be fought while it is counted
    const Subscription hitSub = Citadel::onUnitDamagedE.Subscribe([&hits](Unit&) { ++hits; });
    std::vector<std::string> allocating;  // filled outside the counted stretch, which it would disturb
    allocating.reserve(kCountedFrames);
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        const uint64_t before = bench::AllocationCount();
        engine.Frame(kFrame);
        const uint64_t counted = bench::AllocationCount() - before;
        if (counted > 0)
            allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(counted) + " allocations");
    }
    EXPECT_GT(hits, 20);
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated, the first " << allocating.front();
}

}  // namespace
}  // namespace citadel
