/*
 * Settles an endless run on its result panel: `Start` turns the wave reached into a wave count and
 * a Gear reward, shows both and adds the reward to the save. The two buttons, subscribed while the
 * panel is enabled, open the leaderboard of the current level or capture the screen and then open
 * the share page.
 */
#include "progression/ScoreEndless.h"

#include <spdlog/spdlog.h>

#include "battle/field/SpawnManager.h"
#include "platform/LevelProfile.h"
#include "platform/PlayServices.h"
#include "platform/SaveStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ScoreEndless);

void ScoreEndless::Fields(FieldVisitor& visitor) {
    visitor.Field("TextWave", TextWave);
    visitor.Field("TextGear", TextGear);
    visitor.Field("leaderboardButton", leaderboardButton);
    visitor.Field("shareButton", shareButton);
    visitor.Field("facebookUrl", facebookUrl);
}

std::string ScoreEndless::LeaderboardOf(const std::string& levelName) {
    // "Level NN EndLess" for NN in 05, 10, ..., 40.
    constexpr size_t numberAt = 6;
    // Six characters of prefix, two digits and eight of suffix make 16. The size is tested first
    // because `substr(8)` throws on a string shorter than that.
    if (levelName.size() != 16 || levelName.rfind("Level ", 0) != 0 || levelName.substr(8) != " EndLess") return "";
    const std::string number = levelName.substr(numberAt, 2);
    // Lets only digits through to `std::stoi`, which would throw on letters.
    if (number.find_first_not_of("0123456789") != std::string::npos) return "";
    const int n = std::stoi(number);
    // The name is built from the text, not from `n`, so the leading zero survives: "Level 05
    // EndLess" gives "Leaderboard05". "Level 12 EndLess" gives an empty string, as 12 is no
    // multiple of 5.
    return n >= 5 && n <= 40 && n % 5 == 0 ? "Leaderboard" + number : "";
}

int ScoreEndless::CurrentWaveID() { return SpawnManager::instance ? SpawnManager::GetCurrentWaveID() : 0; }

void ScoreEndless::OnEnable() {
    clicks.push_back(MenuButton::OnClick(leaderboardButton, [this] { CheckLevelLeadboard(); }));
    clicks.push_back(MenuButton::OnClick(shareButton, [this] { ShareFB(); }));
}

void ScoreEndless::OnDisable() { clicks.clear(); }

// The panel may be gone by the time the frame is drawn: the capture then goes nowhere.
void ScoreEndless::ShareFB() {
    Screen::CaptureAtFrameEnd([self = Ref<ScoreEndless>(this)](ScreenImage image) {
        ScoreEndless* panel = self.Get();
        if (panel == nullptr) return;
        // The size must be logged before the image is moved into `lastCapture`.
        spdlog::info(capturedText, image.width, image.height);
        panel->lastCapture = std::move(image);
        Application::OpenURL(panel->facebookUrl);
    });
}

// Endless Gear is not battle-result Gear: the lifetime total behind the achievements does not grow.
void ScoreEndless::Start() {
    // Wave IDs count from 0, so ID 9 means 10 waves and 20 Gear. Without a spawn manager the ID is
    // taken as 0, which gives 1 wave and 2 Gear.
    const int waves = CurrentWaveID() + 1;
    const int gear = 2 * waves;
    if (TextWave) TextWave->text = std::to_string(waves);
    if (TextGear) TextGear->text = gearPrefix + std::to_string(gear);
    SaveStore* save = SaveStore::Current();
    // The labels are filled by now; without a store or a Gear key nothing is paid and `gearPaid`
    // keeps its value.
    if (save == nullptr || !save->HasKey(SaveKeys::gear)) return;
    save->SaveInt(save->LoadInt(SaveKeys::gear) + gear, SaveKeys::gear);
    gearPaid = gear;
}

void ScoreEndless::CheckLevelLeadboard() {
    const LevelProfile* levels = LevelProfile::Current();
    PlayServices* services = PlayServices::Current();
    if (levels == nullptr || services == nullptr) return;
    const std::string board = LeaderboardOf(levels->CurrentLevelName());
    // An empty name means the level has no leaderboard, so the services are not called.
    if (!board.empty()) services->ShowLeaderboard(board);
}

}  // namespace citadel
