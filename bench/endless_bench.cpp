// "Level 05 EndLess" played by the basic bot until wave 30 starts: how many game seconds the headless core
// simulates per wall-clock second on a real level, towers, creeps, generated waves and the bot included, and how
// many creep-seconds (game seconds times the creeps in play), to compare with "Level 1" per creep. The player is
// kept alive, so that the waves up to 30, with their growing crowds, are what is measured; fails when wave 30 is
// not reached.
#include <benchmark/benchmark.h>

#include <string>

#include "BotBattle.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr int kTargetWave = 30;
constexpr double kMaxGameSeconds = 3600.0;

void BM_EndlessToWave30(benchmark::State& state) {
    for (auto _ : state) {
        bench::BotBattle battle("Level 05 EndLess", true);
        if (!battle.LoadError().empty()) {
            state.SkipWithError(battle.LoadError().c_str());
            return;
        }
        battle.Run(kMaxGameSeconds, [&] { return battle.tally.wave >= kTargetWave; });
        if (const std::string shortOf = battle.ShortOf(kTargetWave); !shortOf.empty()) {
            state.SkipWithError(shortOf.c_str());
            return;
        }
        state.counters["waveReached"] = battle.tally.wave;
        state.counters["gameSeconds"] = Time::GameTime();
        state.counters["simulatedSecondsPerSecond"] = battle.SimulatedSecondsPerSecond();
        state.counters["creepSecondsPerSecond"] = battle.CreepSecondsPerSecond();
    }
}

BENCHMARK(BM_EndlessToWave30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
