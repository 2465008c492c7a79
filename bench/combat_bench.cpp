// A battle at scale: 200 turrets against 5,000 targets circling the field. Reports simulated seconds per
// wall-clock second and heap allocations per frame once warmed up (counted by replacing global operator new).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/units/DamageTable.h"
#include "battle/units/Unit.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// Builds a seeded field of turrets and circling targets, then times single engine frames of it.
// The Battle constructor fills the scene and starts the turrets' routines; from then on each Frame
// call drives the fight, while a subscription tallies the damage events. The benchmark checks that
// the setup finished, runs the battle in and takes baselines, so its counters cover the timed
// frames alone.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kField = 200.0f;

// Keeps a target walking a circle so turrets keep re-targeting.
class CircleWalker : public Component {
    CITADEL_COMPONENT(CircleWalker)
public:
    glm::vec3 centre{0.0f};
    float radius = 5.0f;
    float angularSpeed = 0.5f;  // radians per second
    float phase = 0.0f;
    void Update() override {
        phase += angularSpeed * Time::DeltaTime();
        // The position is computed from the fixed centre, not added to the last one, so rounding
        // does not make the circle drift. With radius 5 and phase 0 a target stands at centre +
        // (5, 0, 0).
        GetTransform().SetPosition(centre + glm::vec3(std::cos(phase) * radius, 0.0f, std::sin(phase) * radius));
    }
};

class Battle {
public:
    Battle(int turrets, int targets) {
        engine.Scenes().CreateScene("Bench");
        // Seeded before the first draw, so each run gets the same layout; an extra draw in between
        // shifts all later ones.
        Random::InitState(11);
        GameObject::Create("GameControl").AddComponent<GameControl>();
        GameObject::Create("DamageTable").AddComponent<DamageTable>();
        GameObject* turret = Content::GetTemplate("Units/Turret");
        GameObject* target = Content::GetTemplate("Units/Target");
        // Leaves ready false, which the benchmark must test before it runs a frame.
        if (!turret || !target) return;
        for (int i = 0; i < targets; ++i) {
            GameObject& copy = Instantiate(*target, RandomPoint(), glm::quat(1, 0, 0, 0));
            auto& walker = copy.AddComponent<CircleWalker>();
            walker.centre = copy.GetTransform().GetPosition();
            walker.radius = Random::Range(2.0f, 8.0f);
            walker.phase = Random::Range(0.0f, 6.28f);
            Unit* unit = copy.GetComponent<Unit>();
            unit->defaultHP = 1e9f;
            unit->Init();
        }
        for (int i = 0; i < turrets; ++i) {
            GameObject& copy = Instantiate(*turret, RandomPoint(), glm::quat(1, 0, 0, 0));
            Unit* unit = copy.GetComponent<Unit>();
            unit->Init();
            // The mask holds one bit per layer: layer 3 would give 8.
            unit->maskTarget = 1u << Citadel::GetLayerCreep();
            unit->StartRoutine(unit->ScanForTargetRoutine());
            unit->StartRoutine(unit->TurretRoutine());
        }
        ready = true;
    }
    // Braces evaluate left to right, so x is drawn before z.
    static glm::vec3 RandomPoint() { return {Random::Range(0.0f, kField), 0.0f, Random::Range(0.0f, kField)}; }

    Engine engine;
    bool ready = false;
    uint64_t hits = 0;
    // Declared last, so it is in place before the constructor body spawns units and is destroyed
    // before the counter and engine. It captures this, so a Battle must stay where it was built.
    Subscription hitSub = Citadel::onUnitDamagedE.Subscribe([this](Unit&) { ++hits; });
};

void BM_CombatFrame(benchmark::State& state) {
    Battle battle(200, 5000);
    if (!battle.ready) {
        state.SkipWithError("the turret or target template did not load");
        return;
    }
    // 600 frames are 10 simulated seconds, in which a target turns about 5 radians.
    for (int i = 0; i < 600; ++i) battle.engine.Frame(kFrame);  // warm up: pools filled, lists grown
    const uint64_t allocatedBefore = bench::AllocationCount();
    const uint64_t hitsBefore = battle.hits;
    uint64_t frames = 0;
    for (auto _ : state) {
        battle.engine.Frame(kFrame);
        ++frames;
    }
    // Worked out before the counters are filled, since adding those allocates on this thread too.
    const double perFrame =
        static_cast<double>(bench::AllocationCount() - allocatedBefore) / static_cast<double>(frames);
    state.counters["allocationsPerFrame"] = perFrame;
    state.counters["hitsPerSimulatedSecond"] =
        static_cast<double>(battle.hits - hitsBefore) / (static_cast<double>(frames) * kFrame);
    // kIsRate divides by the measured time: 600 frames timed at 2 s give 10 / 2 = 5.
    state.counters["simulatedSecondsPerSecond"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
