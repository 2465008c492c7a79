// Range queries as towers run them every scan: the spatial index against a scan over every unit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/core/Citadel.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

constexpr float kField = 200.0f;
constexpr float kRange = 10.0f;

// `count` creeps spread evenly over the field, each with a sphere collider, in a fresh engine.
class Field {
public:
    explicit Field(int count) {
        engine.Scenes().CreateScene("Bench");
        Random::InitState(7);
        for (int i = 0; i < count; ++i) {
            GameObject& object = GameObject::Create("Creep");
            object.layer = Citadel::GetLayerCreep();
            object.GetTransform().SetPosition({Random::Range(0.0f, kField), 0.0f, Random::Range(0.0f, kField)});
            object.AddComponent<SphereCollider>().radius = 0.5f;
            units.push_back(&object.AddComponent<Unit>());
        }
        engine.Frame(1.0f / 60.0f);
        for (int i = 0; i < 256; ++i)
            centres.push_back({Random::Range(0.0f, kField), 0.0f, Random::Range(0.0f, kField)});
    }

    Engine engine;
    std::vector<Unit*> units;
    std::vector<glm::vec3> centres;
};

std::vector<Unit*> BruteForce(const std::vector<Unit*>& units, glm::vec3 centre, float range) {
    std::vector<Unit*> found;
    for (Unit* unit : units)
        if (!unit->IsDestroyed() && glm::distance(unit->GetPosition(), centre) <= range) found.push_back(unit);
    return found;
}

void BM_GetUnitInRange(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    const LayerMask creeps = LayerMask::Of(Citadel::GetLayerCreep());
    size_t next = 0, found = 0;
    for (auto _ : state) {
        auto units = Citadel::GetUnitInRange(field.centres[next++ % field.centres.size()], kRange, creeps);
        found += units.size();
        benchmark::DoNotOptimize(units);
    }
    state.counters["unitsPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_BruteForceScan(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    size_t next = 0, found = 0;
    for (auto _ : state) {
        auto units = BruteForce(field.units, field.centres[next++ % field.centres.size()], kRange);
        found += units.size();
        benchmark::DoNotOptimize(units);
    }
    state.counters["unitsPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_GetUnitInRange)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceScan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
