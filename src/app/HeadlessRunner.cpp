/*
 * Plays a scene at a fixed frame time and reports how it went. Run rejects an unknown bot, opens a
 * session, loads the scene, attaches the tally and the bot, and lets the engine run until the game
 * is over or the time is up. The summary is then gathered from the tally and from the game's
 * global state, which is why this happens while the session is still alive.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <vector>

#include "app/BattleBot.h"
#include "app/BattleTally.h"
#include "app/HeadlessSession.h"
#include "battle/abilities/AbilityManager.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// The default run of 30 seconds comes to about 1800 of these steps.
constexpr float kFrameTime = 1.0f / 60.0f;

const char* StateName(_GameState state) {
    switch (state) {
        case _GameState::Play:
            return "Play";
        case _GameState::Pause:
            return "Pause";
        case _GameState::Over:
            return "Over";
    }
    return "Play";
}

// The first line of a possibly multi-line content report, with a count of the rest.
std::string FirstLine(const std::string& text) {
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) return text;
    // A newline that ends the text starts no further line and is not counted: "a\nb\nc\n" gives "a
    // (and 2 more)".
    size_t more = 0;
    for (size_t i = newline; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size()) ++more;
    return text.substr(0, newline) + " (and " + std::to_string(more) + " more)";
}

void FillSummary(const std::string& scene, uint64_t frames, const BattleTally& tally, BattleSummary& summary) {
    summary.scene = scene;
    summary.frames = frames;
    summary.gameSeconds = Time::GameTime();
    // A scene may have no GameControl. It is then reported as "Play", and `playerWon` and `life`
    // keep the values the caller passed in.
    if (GameControl::instance) {
        summary.state = StateName(GameControl::GetGameState());
        summary.playerWon = GameControl::HasPlayerWon();
        summary.life = GameControl::GetPlayerLife();
    } else {
        summary.state = StateName(_GameState::Play);
    }
    // The summary is the caller's and may hold the values of an earlier run, to which the loop
    // would append.
    summary.resources.clear();
    for (const Rsc& rsc : ResourceManager::GetResourceList()) summary.resources.push_back(rsc.value);
    summary.wave = tally.wave;
    summary.creepsKilled = tally.creepsKilled;
    summary.creepsArrived = tally.creepsArrived;
    summary.towersBuilt = tally.towersBuilt;
    summary.resourcesSpent = tally.resourcesSpent;
    summary.energy = AbilityManager::GetEnergy();
    summary.abilitiesUsed = tally.abilitiesUsed;
    summary.perksPurchased = tally.perksPurchased;
}

bool IsKnownBot(const std::string& name) {
    const std::vector<std::string>& names = BattleBot::Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string KnownBots() {
    std::string list;
    // The separator goes before each name but the first, as in "a, b".
    for (const std::string& name : BattleBot::Names()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

std::string HeadlessRunner::Run(BattleSummary& summary, const AfterPlay& afterPlay) {
    // Tested before the session exists, so a mistyped name leaves the data directory and the
    // global stores alone.
    if (!options.bot.empty() && !IsKnownBot(options.bot))
        return "unknown bot '" + options.bot + "' (known: " + KnownBots() + ")";
    // Owns the engine and ends with this method, so `afterPlay` must not keep the reference it is
    // given.
    HeadlessSession session(options);
    if (!session.Error().empty()) return session.Error();
    Engine& engine = session.GetEngine();
    const std::string error = engine.Scenes().LoadSceneNow(options.scene);
    if (!error.empty()) return "cannot load scene '" + options.scene + "': " + FirstLine(error);
    // Loading can succeed and still leave a database refused, so this is asked separately from the
    // scene's own error.
    if (!Content::RefusedDatabases().empty()) return Content::RefusedDatabases().front();

    // Both before the first frame, so that the tally hears the whole battle.
    const BattleTally tally;
    if (!options.bot.empty()) BattleBot::Add(options.bot);
    const uint64_t frames = engine.RunFor(options.RunSeconds(), kFrameTime, [] { return GameControl::IsGameOver(); });
    // Some databases are read only when first needed (the creeps of a generated wave).
    if (!Content::RefusedDatabases().empty()) return Content::RefusedDatabases().front();
    // Filled before `afterPlay`, so the caller has the summary even when that step returns an
    // error.
    FillSummary(options.scene, frames, tally, summary);
    return afterPlay ? afterPlay(engine) : "";
}

}  // namespace citadel
