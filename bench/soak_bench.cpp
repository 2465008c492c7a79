// A long run: "Level 05 EndLess" played by the basic bot to wave 500 with the player kept alive (no life cap, and
// the life topped up every frame it runs low), the process's resident memory sampled every 50 waves. Memory that grows
// with the waves is a leak a player meets only after hours; the counters show it (rss_MB_w50 ... rss_MB_w500). There is
// no peer to run beside it: the figure is compared with itself, wave 50 against wave 500.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/BattleBot.h"
#include "app/BattleTally.h"
#include "battle/core/GameControl.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTargetWave = 500;
constexpr int kSampleEvery = 50;
constexpr int kLifeFloor = 1 << 20;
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
        Engine engine;
        Random::InitState(1);
        engine.Scenes().SetSource(&Content::LoadScene);
        if (!engine.Scenes().LoadSceneNow("Level 05 EndLess").empty()) {
            state.SkipWithError("Level 05 EndLess did not load");
            return;
        }
        // The bot alone falls around wave 10, and late waves bring more creeps to the base within one second than
        // a capped life holds: a top-up once a second lost the battle at wave 42. So the cap goes and the life is
        // kept high, checked every frame.
        GameControl* control = GameControl::instance.Get();
        if (control == nullptr) {
            state.SkipWithError("Level 05 EndLess has no GameControl");
            return;
        }
        control->capLife = false;
        const BattleTally tally;
        BattleBot::Add("basic");
        const auto start = std::chrono::steady_clock::now();
        int nextSample = kSampleEvery;
        while (tally.wave < kTargetWave && Time::GameTime() < kMaxGameSeconds && !GameControl::IsGameOver()) {
            if (GameControl::GetPlayerLife() < kLifeFloor) GameControl::GainLife(kLifeFloor);
            engine.Frame(kFrame);
            for (; tally.wave >= nextSample; nextSample += kSampleEvery) {
                const double megabytes = ResidentMegabytes();
                state.counters["rss_MB_w" + std::to_string(nextSample)] = megabytes;
                std::fprintf(stderr, "wave %d: %.1f MB resident\n", nextSample, megabytes);  // a long run shows its way
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (tally.wave < kTargetWave) {
            const std::string reached = "the battle ended at wave " + std::to_string(tally.wave) + " after " +
                                        std::to_string(static_cast<int>(Time::GameTime())) + " s, before wave 500";
            state.SkipWithError(reached.c_str());
            return;
        }
        state.counters["waveReached"] = tally.wave;
        state.counters["gameSeconds"] = Time::GameTime();
        state.counters["simulatedSecondsPerSecond"] = Time::GameTime() / wall;
    }
}

BENCHMARK(BM_EndlessToWave500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
