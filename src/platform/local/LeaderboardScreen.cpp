/*
 * Fills the leaderboard screen with text once and takes the screen away on request. Start reads
 * the scores and unlocked achievements from the local play services and builds two blocks of text,
 * so scores reported later do not change what is shown. Which boards appear depends on the
 * ShownBoard the services hold at that moment. A click on the button, subscribed while the
 * component is enabled, and the Escape key polled in Update both end in Close.
 */
#include "platform/local/LeaderboardScreen.h"

#include <ctime>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "platform/PlayServices.h"
#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/local/LocalPlayServices.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LeaderboardScreen);

namespace {

// Formats the day in UTC, so the same score shows the same date in any time zone: 86400 gives
// "1970-01-02". The ten characters and the closing zero fit in `text`.
std::string DateOf(int64_t unixTime) {
    const std::time_t time = static_cast<std::time_t>(unixTime);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

}  // namespace

// closeClick is left out because OnEnable makes it anew.
void LeaderboardScreen::Fields(FieldVisitor& visitor) {
    visitor.Field("boardsText", boardsText);
    visitor.Field("achievementsText", achievementsText);
    visitor.Field("closeButton", closeButton);
    visitor.Field("homeScene", homeScene);
}

void LeaderboardScreen::OnEnable() {
    // With no object set, or one without a Button, nothing is subscribed and Escape remains the
    // way out.
    if (Button* button = closeButton ? closeButton->GetComponent<Button>() : nullptr)
        closeClick = button->onClick.Subscribe([this] { Close(); });
}

// The subscribed lambda holds `this`, so the subscription ends whenever the component is disabled.
void LeaderboardScreen::OnDisable() { closeClick.Reset(); }

void LeaderboardScreen::Start() {
    // The cast gives null both when there are no services and when they are of another kind; the
    // texts then keep what they had.
    const auto* services = dynamic_cast<const LocalPlayServices*>(PlayServices::Current());
    if (services == nullptr) return;
    std::string boards;
    for (const LocalPlayServices::Entry& entry : services->Leaderboards()) {
        // An empty ShownBoard lets all boards through; otherwise just the board of that name
        // stays.
        if (!services->ShownBoard().empty() && entry.board != services->ShownBoard()) continue;
        boards += fmt::format("{}\t{}\t{}\n", entry.board, entry.score, DateOf(entry.unixTime));
    }
    // This message also appears when the one board asked for has no score, even if others have.
    if (boardsText) boardsText->text = boards.empty() ? "No scores yet: survive an endless level." : boards;
    std::string achievements;
    for (const std::string& name : services->UnlockedAchievements()) achievements += name + "\n";
    if (achievementsText) achievementsText->text = achievements.empty() ? "None unlocked yet." : achievements;
}

void LeaderboardScreen::Update() {
    if (Input::GetKeyDown(_KeyCode::Escape)) Close();
}

// Taking away the only scene would leave the window with nothing to show and no key that leads anywhere.
void LeaderboardScreen::Close() {
    Scene* scene = GetGameObject().GetScene();
    if (scene == nullptr) return;
    SceneManager& scenes = Engine::Current().Scenes();
    // This screen's own scene is among those counted, so more than one means that something
    // remains below it.
    if (scenes.LoadedScenes().size() > 1)
        scenes.UnloadSceneLater(*scene);
    else
        scenes.LoadScene(homeScene);
}

}  // namespace citadel
