// A battle at full scale: towers against creeps walking looping paths over a 200 x 200 field, at a quarter, half
// and all of 500 towers and 10,000 creeps, so that the cost per unit shows whether it grows with the count alone.
// Reports the wall time of one simulation frame and the heap allocations per frame once warmed up (counted by
// replacing the global allocation functions), and the time the battle takes to tear down.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <memory>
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
#include "platform/engine/Random.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kField = 200.0f;
constexpr int kBlocks = 10;  // loops per side of the field
constexpr float kBlock = kField / kBlocks;
constexpr int kWarmUpFrames = 600;  // creeps spread along their loops, pools and lists reach their size

class Battle {
public:
    Battle(int towers, int creeps) {
        engine.Scenes().CreateScene("Bench");
        Random::InitState(5);
        GameControl& control = GameObject::Create("GameControl").AddComponent<GameControl>();
        control.playerLife = 1 << 30;  // arrivals cost life; this battle is about its frames, not its end
        GameObject::Create("DamageTable").AddComponent<DamageTable>();
        GameObject* turret = Content::GetTemplate("Units/Turret");
        GameObject* creep = Content::GetTemplate("Creeps/Basic");
        if (!turret || !creep) return;
        // As a battle fills its tower pools at load: the shots and the attack cycles of all the towers at once. A
        // moment when every tower starts a cycle together comes only now and then.
        if (const Unit* turretUnit = turret->GetComponent<Unit>()) turretUnit->PrepareShotPools(towers);
        std::vector<PathTD*> paths;
        for (int bx = 0; bx < kBlocks; ++bx)
            for (int bz = 0; bz < kBlocks; ++bz) paths.push_back(&AddLoop(glm::vec3(bx, 0, bz) * kBlock));
        for (int i = 0; i < creeps; ++i) {
            PathTD& path = *paths[static_cast<size_t>(i) % paths.size()];
            GameObject& copy =
                Instantiate(*creep, path.GetSpawnPoint()->GetTransform().GetPosition(), glm::quat(1, 0, 0, 0));
            auto* unit = copy.GetComponent<UnitCreep>();
            unit->defaultHP = 1e9f;
            unit->moveSpeed = Random::Range(1.0f, 6.0f);
            unit->Init(path, i + 1, 0);
        }
        for (int i = 0; i < towers; ++i) {
            const glm::vec3 at{Random::Range(0.0f, kField), 0.0f, Random::Range(0.0f, kField)};
            Unit* unit = Instantiate(*turret, at, glm::quat(1, 0, 0, 0)).GetComponent<Unit>();
            unit->Init();
            unit->maskTarget = 1u << Citadel::GetLayerCreep();
            unit->StartRoutine(unit->ScanForTargetRoutine());
            unit->StartRoutine(unit->TurretRoutine());
        }
        ready = true;
    }

    Engine engine;
    bool ready = false;

private:
    // A square loop inside one block of the field, walked for ever.
    static PathTD& AddLoop(glm::vec3 corner) {
        GameObject& object = GameObject::Create("Path");
        object.SetActive(false);
        PathTD& path = object.AddComponent<PathTD>();
        path.createPathLine = false;
        path.loop = true;
        path.loopPoint = 0;
        const float in = 2.0f, out = kBlock - 2.0f;
        const glm::vec3 points[] = {{in, 0, in}, {out, 0, in}, {out, 0, out}, {in, 0, out}, {in, 0, in}};
        for (size_t i = 0; i < std::size(points); ++i) {
            GameObject& waypoint = GameObject::Create("Waypoint" + std::to_string(i), &object.GetTransform());
            waypoint.GetTransform().SetPosition(corner + points[i]);
            path.wpList.emplace_back(&waypoint);
        }
        object.SetActive(true);
        path.Init();
        return path;
    }
};

void BM_CreepBattleFrame(benchmark::State& state) {
    const int towers = static_cast<int>(state.range(0)), creeps = static_cast<int>(state.range(1));
    Battle battle(towers, creeps);
    if (!battle.ready) {
        state.SkipWithError("the turret or creep template did not load");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) battle.engine.Frame(kFrame);
    const uint64_t allocatedBefore = bench::AllocationCount();
    uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        battle.engine.Frame(kFrame);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocationsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - allocatedBefore) / static_cast<double>(frames);
    state.counters["nsPerUnitPerFrame"] = wall * 1e9 / (static_cast<double>(frames) * (towers + creeps));
}

BENCHMARK(BM_CreepBattleFrame)
    ->Args({125, 2500})
    ->Args({250, 5000})
    ->Args({500, 10000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Ending a battle of that many creeps: its objects go, and each creep's subscriptions to the hub's events end. The
// time per creep stays flat while the teardown grows with the number of creeps alone.
void BM_CreepTeardown(benchmark::State& state) {
    const int creeps = static_cast<int>(state.range(0));
    double wall = 0;
    for (auto _ : state) {
        auto battle = std::make_unique<Battle>(0, creeps);
        battle->engine.Frame(kFrame);
        const auto start = std::chrono::steady_clock::now();
        battle.reset();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    state.counters["nsPerCreep"] = wall * 1e9 / (static_cast<double>(state.iterations()) * creeps);
}

BENCHMARK(BM_CreepTeardown)->Arg(2500)->Arg(5000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
