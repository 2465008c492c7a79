// A level played headless by the basic bot from its first frame, as the headless runner plays it: the loop that the
// benchmarks of whole battles share. It counts the wall time of the frames and the creep-seconds (game seconds
// times the creeps in play), which compare levels of different crowds per creep; the load's wall time is kept
// apart.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/BattleBot.h"
#include "app/BattleTally.h"
#include "battle/core/GameControl.h"
#include "battle/field/SpawnManager.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace citadel::bench {

class BotBattle {
public:
    static constexpr float frameTime = 1.0f / 60.0f;

    // Loads `scene` with the random sequence seeded with 1 and puts the basic bot in it. With `keepPlayerAlive` the
    // life cap goes and the life is topped up after every frame it ran low: the bot alone falls around wave 10 of
    // an endless level, and late waves bring more creeps to the base within one second than a capped life holds
    // (a top-up once a second lost the battle at wave 42).
    BotBattle(const std::string& scene, bool keepPlayerAlive) : keepAlive(keepPlayerAlive) {
        Random::InitState(1);
        engine.Scenes().SetSource(&Content::LoadScene);
        const auto start = std::chrono::steady_clock::now();
        loadError = engine.Scenes().LoadSceneNow(scene);
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!loadError.empty()) return;
        if (GameControl* control = GameControl::instance.Get(); keepAlive && control != nullptr)
            control->capLife = false;
        BattleBot::Add("basic");
    }

    // Empty once the scene loaded, else why it did not.
    const std::string& LoadError() const { return loadError; }

    // Runs frames until the battle is over, `maxGameSeconds` of game time have passed or `afterFrame` (asked after
    // every frame) says to stop.
    void Run(double maxGameSeconds, const std::function<bool()>& afterFrame = {}) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFor(maxGameSeconds, frameTime, [&] {
            if (firstFrameSeconds < 0)
                firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            creepSeconds += SpawnManager::GetActiveUnitCount() * static_cast<double>(frameTime);
            if (keepAlive && GameControl::GetPlayerLife() < kLifeFloor) GameControl::GainLife(kLifeFloor);
            const bool stop = afterFrame && afterFrame();
            return stop || GameControl::IsGameOver();
        });
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double SimulatedSecondsPerSecond() const { return Time::GameTime() / wallSeconds; }
    double CreepSecondsPerSecond() const { return creepSeconds / wallSeconds; }
    // Why the battle fell short of `targetWave`; empty when it reached it.
    std::string ShortOf(int targetWave) const {
        if (tally.wave >= targetWave) return "";
        return "the battle ended at wave " + std::to_string(tally.wave) + " after " +
               std::to_string(static_cast<int>(Time::GameTime())) + " s, before wave " + std::to_string(targetWave);
    }

    Engine engine;
    const BattleTally tally;        // made before the first frame, so it sees the whole battle
    double loadSeconds = 0;         // wall time of the scene's load, which the frames do not count
    double firstFrameSeconds = -1;  // wall time of the first frame, which the frames count
    double wallSeconds = 0;
    double creepSeconds = 0;

private:
    static constexpr int kLifeFloor = 1 << 20;

    bool keepAlive;
    std::string loadError;
};

}  // namespace citadel::bench
