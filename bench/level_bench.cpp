// "Level 1" played by the basic bot from its first frame to its end, as the headless runner plays it: how many game
// seconds the core simulates per wall-clock second (and creep-seconds: game seconds times the creeps in play, to
// compare with the endless level), and how many heap allocations a frame makes (counted by replacing the global
// allocation functions).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "app/BattleBot.h"
#include "app/BattleTally.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/SpawnManager.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMaxGameSeconds = 3600.0;

void BM_Level1(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        Random::InitState(1);
        engine.Scenes().SetSource(&Content::LoadScene);
        if (!engine.Scenes().LoadSceneNow("Level 1").empty()) {
            state.SkipWithError("Level 1 did not load");
            return;
        }
        const BattleTally tally;
        BattleBot::Add("basic");
        std::vector<uint64_t> perFrame;
        perFrame.reserve(static_cast<size_t>(kMaxGameSeconds / kFrame) + 1);
        const auto start = std::chrono::steady_clock::now();
        uint64_t before = bench::AllocationCount();
        double creepSeconds = 0;
        engine.RunFor(kMaxGameSeconds, kFrame, [&] {
            creepSeconds += SpawnManager::GetActiveUnitCount() * static_cast<double>(kFrame);
            const uint64_t now = bench::AllocationCount();
            perFrame.push_back(now - before);
            before = now;
            return GameControl::instance && GameControl::IsGameOver();
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["playerWon"] = GameControl::instance && GameControl::HasPlayerWon() ? 1 : 0;
        state.counters["frames"] = static_cast<double>(perFrame.size());
        state.counters["simulatedSecondsPerSecond"] = Time::GameTime() / wall;
        state.counters["creepSecondsPerSecond"] = creepSeconds / wall;
        uint64_t total = 0;
        for (size_t i = 0; i < perFrame.size(); ++i) {
            total += perFrame[i];
            if (perFrame[i] > 0 && std::getenv("LEVEL_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %zu: %llu\n", i, static_cast<unsigned long long>(perFrame[i]));
        }
        state.counters["allocationsPerFrame"] = static_cast<double>(total) / static_cast<double>(perFrame.size());
    }
}

BENCHMARK(BM_Level1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
