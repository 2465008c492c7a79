#include "app/HeadlessRunner.h"

#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "platform/DataDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/local/SqliteDatabase.h"

namespace citadel {
namespace {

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
    size_t more = 0;
    for (size_t i = newline; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size()) ++more;
    return text.substr(0, newline) + " (and " + std::to_string(more) + " more)";
}

void FillSummary(const std::string& scene, uint64_t frames, BattleSummary& summary) {
    summary.scene = scene;
    summary.frames = frames;
    summary.gameSeconds = Time::GameTime();
    if (GameControl::instance) {
        summary.state = StateName(GameControl::GetGameState());
        summary.playerWon = GameControl::HasPlayerWon();
        summary.life = GameControl::GetPlayerLife();
    } else {
        summary.state = StateName(_GameState::Play);
    }
    summary.resources.clear();
    if (ResourceManager::instance)
        for (const Rsc& rsc : ResourceManager::GetResourceList()) summary.resources.push_back(rsc.value);
}

}  // namespace

std::string HeadlessRunner::Run(BattleSummary& summary) {
    if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
    const DataDirectory dataDir = DataDirectory::Resolve(options.dataDir);
    if (!dataDir.IsReady()) return dataDir.Error();
    // Opened for its checks: a damaged save file is set aside before anything could write to it.
    SqliteDatabase database(dataDir.Path());

    Engine engine;
    Random::InitState(options.seed);
    engine.Scenes().SetSource(&Content::LoadScene);
    const std::string error = engine.Scenes().LoadSceneNow(options.scene);
    if (!error.empty()) return "cannot load scene '" + options.scene + "': " + FirstLine(error);

    const uint64_t frames =
        engine.RunFor(options.seconds, kFrameTime, [] { return GameControl::instance && GameControl::IsGameOver(); });
    FillSummary(options.scene, frames, summary);
    return "";
}

}  // namespace citadel
