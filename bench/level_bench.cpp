// "Level 1" played by the basic bot from its first frame to its end, as the headless runner plays it: how many game
// seconds the core simulates per wall-clock second (and creep-seconds: game seconds times the creeps in play, to
// compare with the endless level), and how many heap allocations a frame makes, over the whole battle and once the
// first wave has been played (the battle warmed up: its pools have held a wave, the bot has built and upgraded).
// The load (reading the scene, waking it, filling its pools) is timed apart: the per-second figures count the
// frames alone, `simulatedSecondsPerSecondWithLoad` the load as well; the first frame's time is shown on its own.
// Set LEVEL_BENCH_FRAMES to list every allocating frame after the warm-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationCounter.h"
#include "BotBattle.h"
#include "battle/core/GameControl.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr double kMaxGameSeconds = 3600.0;
constexpr int kWarmUpWaves = 1;

void BM_Level1(benchmark::State& state) {
    for (auto _ : state) {
        bench::BotBattle battle("Level 1", false);
        if (!battle.LoadError().empty()) {
            state.SkipWithError(battle.LoadError().c_str());
            return;
        }
        std::vector<uint64_t> perFrame;  // allocations of each frame after the warm-up
        perFrame.reserve(static_cast<size_t>(kMaxGameSeconds / bench::BotBattle::frameTime) + 1);
        uint64_t frames = 0;
        const uint64_t atStart = bench::AllocationCount();
        uint64_t before = atStart;
        battle.Run(kMaxGameSeconds, [&] {
            ++frames;
            const uint64_t now = bench::AllocationCount();
            if (battle.tally.wave > kWarmUpWaves) perFrame.push_back(now - before);
            before = now;
            return false;
        });
        uint64_t afterWarmUp = 0;
        for (size_t i = 0; i < perFrame.size(); ++i) {
            afterWarmUp += perFrame[i];
            if (perFrame[i] > 0 && std::getenv("LEVEL_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %zu after the warm-up: %llu\n", i,
                             static_cast<unsigned long long>(perFrame[i]));
        }
        state.counters["playerWon"] = GameControl::HasPlayerWon() ? 1 : 0;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["loadMilliseconds"] = battle.loadSeconds * 1000.0;
        state.counters["firstFrameMilliseconds"] = battle.firstFrameSeconds * 1000.0;
        state.counters["simulatedSecondsPerSecond"] = battle.SimulatedSecondsPerSecond();
        state.counters["simulatedSecondsPerSecondWithLoad"] =
            Time::GameTime() / (battle.loadSeconds + battle.wallSeconds);
        state.counters["creepSecondsPerSecond"] = battle.CreepSecondsPerSecond();
        state.counters["allocationsPerFrame"] =
            static_cast<double>(bench::AllocationCount() - atStart) / static_cast<double>(frames);
        state.counters["framesAfterWarmUp"] = static_cast<double>(perFrame.size());
        state.counters["allocationsPerFrameAfterWarmUp"] =
            perFrame.empty() ? 0.0 : static_cast<double>(afterWarmUp) / static_cast<double>(perFrame.size());
    }
}

BENCHMARK(BM_Level1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
