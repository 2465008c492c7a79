// What the front end does on the CPU each frame before any GL call: gathering the scene's render data into one
// instance list per primitive shape. Its cost should grow with the number of parts, while the number of draws
// stays one per shape.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/RenderBatch.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

constexpr int kPartsPerUnit = 6;  // a unit is drawn from a handful of primitives on child objects
constexpr int kShapes = 6;        // the first shapes of every model: cube, sphere, cylinder, capsule, cone, quad

// `units` models of a few parts each over a 200 x 200 field, with a camera over the middle.
class World {
public:
    explicit World(int units) {
        engine.Scenes().CreateScene("Bench");
        Random::InitState(3);
        GameObject& eye = GameObject::Create("Camera");
        eye.GetTransform().SetPositionAndRotation({100, 60, 40}, EulerDegrees(50, 0, 0));
        eye.AddComponent<Camera>();
        for (int i = 0; i < units; ++i) {
            GameObject& unit = GameObject::Create("Unit");
            unit.GetTransform().SetPosition({Random::Range(0.0f, 200.0f), 0.0f, Random::Range(0.0f, 200.0f)});
            roots.push_back(&unit.GetTransform());
            for (int part = 0; part < kPartsPerUnit; ++part) {
                GameObject& child = GameObject::Create("Part", &unit.GetTransform());
                child.GetTransform().SetLocalPosition({0, 0.3f * static_cast<float>(part), 0});
                child.AddComponent<MeshRenderer>().shape = static_cast<_PrimitiveShape>(part % kShapes);
            }
        }
        engine.Frame(1.0f / 60.0f);
    }

    // Every unit a small step along x, as walking creeps take one each frame.
    void Walk() {
        for (Transform* root : roots) root->SetLocalPosition(root->GetLocalPosition() + glm::vec3(0.01f, 0.0f, 0.0f));
    }

    void Collect() {
        batch.Collect(engine.Scenes(), 16.0f / 9.0f);
        benchmark::DoNotOptimize(batch.Instances(_PrimitiveShape::Cube).data());
    }

    void Report(benchmark::State& state) const {
        int draws = 0;
        for (int shape = 0; shape < RenderBatch::kShapeCount; ++shape)
            if (!batch.Instances(static_cast<_PrimitiveShape>(shape)).empty()) ++draws;
        state.counters["parts"] = static_cast<double>(roots.size() * kPartsPerUnit);
        state.counters["worldDraws"] = draws;
    }

private:
    Engine engine;
    std::vector<Transform*> roots;
    RenderBatch batch;
};

// A still scene: a paused battle or a menu over the field.
void BM_CollectWorld(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.Collect();
    world.Report(state);
}
BENCHMARK(BM_CollectWorld)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Every unit moves between frames, so every part's matrix is new; only the gathering is timed.
void BM_CollectWalkingWorld(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        world.Walk();
        state.ResumeTiming();
        world.Collect();
    }
    world.Report(state);
}
BENCHMARK(BM_CollectWalkingWorld)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
