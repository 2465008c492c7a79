// "Level 05 EndLess" played by the basic bot until wave 30 starts: how many game seconds the headless core
// simulates per wall-clock second on a real level, towers, creeps, generated waves and the bot included, and how
// many creep-seconds (game seconds times the creeps in play), to compare with "Level 1" per creep. Fails when wave
// 30 is not reached.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/BattleBot.h"
#include "app/BattleTally.h"
#include "battle/core/GameControl.h"
#include "battle/field/SpawnManager.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTargetWave = 30;
constexpr double kMaxGameSeconds = 3600.0;

void BM_EndlessToWave30(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        Random::InitState(1);
        engine.Scenes().SetSource(&Content::LoadScene);
        if (!engine.Scenes().LoadSceneNow("Level 05 EndLess").empty()) {
            state.SkipWithError("Level 05 EndLess did not load");
            return;
        }
        // The bot alone falls around wave 10; the player is kept alive so that the waves up to 30, with their
        // growing crowds, are what is measured.
        if (GameControl::instance) {
            GameControl::instance->capLife = false;
            GameControl::instance->playerLife = 1 << 30;
        }
        const BattleTally tally;
        BattleBot::Add("basic");
        const auto start = std::chrono::steady_clock::now();
        double creepSeconds = 0;
        engine.RunFor(kMaxGameSeconds, kFrame, [&] {
            creepSeconds += SpawnManager::GetActiveUnitCount() * static_cast<double>(kFrame);
            return tally.wave >= kTargetWave || GameControl::IsGameOver();
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (tally.wave < kTargetWave) {
            const std::string reached = "the battle ended at wave " + std::to_string(tally.wave) + " after " +
                                        std::to_string(static_cast<int>(Time::GameTime())) + " s, before wave 30";
            state.SkipWithError(reached.c_str());
            return;
        }
        state.counters["waveReached"] = tally.wave;
        state.counters["gameSeconds"] = Time::GameTime();
        state.counters["simulatedSecondsPerSecond"] = Time::GameTime() / wall;
        state.counters["creepSecondsPerSecond"] = creepSeconds / wall;
    }
}

BENCHMARK(BM_EndlessToWave30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
