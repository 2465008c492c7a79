// Range queries as towers run them every scan: `Citadel::GetUnitInRange` beside Bullet's dynamic-tree broadphase
// (`btDbvtBroadphase`) holding the same spheres, and beside a scan over every unit. Before timing, every query
// centre is checked to find the same units in all three.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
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
constexpr float kRadius = 0.5f;

btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Units whose centre lies within the range, as `GetUnitInRange` counts them, from the tree's candidates.
class InRange : public btBroadphaseAabbCallback {
public:
    InRange(glm::vec3 centre, std::vector<Unit*>& found) : centre(centre), found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* unit = static_cast<Unit*>(proxy->m_clientObject);
        if (glm::distance(unit->GetPosition(), centre) <= kRange) found.push_back(unit);
        return true;
    }

private:
    glm::vec3 centre;
    std::vector<Unit*>& found;
};

// `count` creeps spread evenly over the field, each with a sphere collider and one level of stats, in a fresh
// engine; the same spheres as proxies of a Bullet broadphase.
class Field {
public:
    explicit Field(int count) {
        engine.Scenes().CreateScene("Bench");
        Random::InitState(7);
        for (int i = 0; i < count; ++i) {
            GameObject& object = GameObject::Create("Creep");
            object.layer = Citadel::GetLayerCreep();
            const glm::vec3 at{Random::Range(0.0f, kField), 0.0f, Random::Range(0.0f, kField)};
            object.GetTransform().SetPosition(at);
            object.AddComponent<SphereCollider>().radius = kRadius;
            auto unit = std::make_unique<Unit>();
            unit->stats.emplace_back();
            units.push_back(&static_cast<Unit&>(object.AddComponent(std::move(unit))));
            tree.createProxy(ToBullet(at - kRadius), ToBullet(at + kRadius), 0, units.back(),
                             btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, nullptr);
        }
        tree.optimize();
        engine.Frame(1.0f / 60.0f);
        for (int i = 0; i < 256; ++i)
            centres.push_back({Random::Range(0.0f, kField), 0.0f, Random::Range(0.0f, kField)});
    }

    // Into a list kept between queries, as towers scan.
    static void Ours(glm::vec3 centre, std::vector<Unit*>& found) {
        Citadel::GetUnitInRange(centre, kRange, 0.0f, LayerMask::Of(Citadel::GetLayerCreep()), found);
    }
    void Peer(glm::vec3 centre, std::vector<Unit*>& found) {
        found.clear();
        InRange callback(centre, found);
        tree.aabbTest(ToBullet(centre - kRange), ToBullet(centre + kRange), callback);
    }
    std::vector<Unit*> BruteForce(glm::vec3 centre) const {
        std::vector<Unit*> found;
        for (Unit* unit : units)
            if (glm::distance(unit->GetPosition(), centre) <= kRange) found.push_back(unit);
        return found;
    }
    // Whether every centre finds the same units in all three.
    bool Agree() {
        std::vector<Unit*> ours, bullet;
        for (glm::vec3 centre : centres) {
            std::vector<Unit*> all = BruteForce(centre);
            Ours(centre, ours);
            Peer(centre, bullet);
            for (auto* list : {&ours, &all, &bullet}) std::sort(list->begin(), list->end());
            if (ours != all || bullet != all) return false;
        }
        return true;
    }

    Engine engine;
    btDbvtBroadphase tree;
    std::vector<Unit*> units;
    std::vector<glm::vec3> centres;
};

template <class Query>
void Run(benchmark::State& state, Query&& query) {
    Field field(static_cast<int>(state.range(0)));
    if (!field.Agree()) {
        state.SkipWithError("the queries found different units");
        return;
    }
    size_t next = 0, found = 0;
    for (auto _ : state) found += query(field, field.centres[next++ % field.centres.size()]);
    state.counters["unitsPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_GetUnitInRange(benchmark::State& state) {
    std::vector<Unit*> found;
    Run(state, [&](Field&, glm::vec3 centre) {
        Field::Ours(centre, found);
        benchmark::DoNotOptimize(found.data());
        return found.size();
    });
}

void BM_BulletDbvtQuery(benchmark::State& state) {
    std::vector<Unit*> found;
    Run(state, [&](Field& field, glm::vec3 centre) {
        field.Peer(centre, found);
        benchmark::DoNotOptimize(found.data());
        return found.size();
    });
}

void BM_BruteForceScan(benchmark::State& state) {
    Run(state, [](Field& field, glm::vec3 centre) {
        auto units = field.BruteForce(centre);
        benchmark::DoNotOptimize(units.data());
        return units.size();
    });
}

BENCHMARK(BM_GetUnitInRange)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletDbvtQuery)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceScan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
