// A long run: "Level 05 EndLess" played by the basic bot to wave 500 with the player kept alive, the process's
// resident memory sampled every 50 waves. Memory that grows with the waves is a leak a player meets only after
// hours; the counters show it (rss_MB_w50 ... rss_MB_w500). There is no peer to run beside it: the figure is compared
// with itself, wave 50 against wave 500.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BotBattle.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr int kTargetWave = 500;
constexpr int kSampleEvery = 50;
constexpr double kMaxGameSeconds = 400000.0;

// VmRSS of /proc/self/status in megabytes; 0 where there is none.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_EndlessToWave500(benchmark::State& state) {
    for (auto _ : state) {
        bench::BotBattle battle("Level 05 EndLess", true);
        if (!battle.LoadError().empty()) {
            state.SkipWithError(battle.LoadError().c_str());
            return;
        }
        int nextSample = kSampleEvery;
        battle.Run(kMaxGameSeconds, [&] {
            for (; battle.tally.wave >= nextSample; nextSample += kSampleEvery) {
                const double megabytes = ResidentMegabytes();
                state.counters["rss_MB_w" + std::to_string(nextSample)] = megabytes;
                std::fprintf(stderr, "wave %d: %.1f MB resident\n", nextSample, megabytes);  // a long run shows its way
            }
            return battle.tally.wave >= kTargetWave;
        });
        if (const std::string shortOf = battle.ShortOf(kTargetWave); !shortOf.empty()) {
            state.SkipWithError(shortOf.c_str());
            return;
        }
        state.counters["waveReached"] = battle.tally.wave;
        state.counters["gameSeconds"] = Time::GameTime();
        state.counters["simulatedSecondsPerSecond"] = battle.SimulatedSecondsPerSecond();
    }
}

BENCHMARK(BM_EndlessToWave500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
