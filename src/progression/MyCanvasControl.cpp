/*
 * Runs the end of a battle from the `OnVictory` event to the exit to another screen. A win fixes
 * `StarNum` and `ScoreNum`, records the level and shows both reward amounts; the buttons then pay
 * through `AddStar`, which `paid` limits to one payment. The triple reward waits on the
 * advertisement service, and `awaitingReward` holds the other reward buttons back until it reports
 * completed or skipped. A loss shows its panels, reports the wave and starts a chain of timed
 * routines for interstitials.
 */
#include "progression/MyCanvasControl.h"

#include <spdlog/spdlog.h>

#include "battle/core/GameControl.h"
#include "platform/AdService.h"
#include "platform/LevelProfile.h"
#include "platform/PlayServices.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/LoadingControl.h"
#include "progression/MenuButton.h"
#include "progression/Menucontrol.h"
#include "progression/SaveKeys.h"
#include "progression/ScoreEndless.h"
#include "services/AnalyticsEvent.h"
#include "services/adsControl.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(MyCanvasControl);

void MyCanvasControl::Fields(FieldVisitor& visitor) {
    visitor.Field("VicCanvas", VicCanvas);
    visitor.Field("LoseCanvas", LoseCanvas);
    visitor.Field("PauseCanvas", PauseCanvas);
    visitor.Field("StarList", StarList);
    visitor.Field("RewardTextx1", RewardTextx1);
    visitor.Field("RewardTextx3", RewardTextx3);
    visitor.Field("Notconnect", Notconnect);
    visitor.Field("EndlessPanel", EndlessPanel);
    visitor.Field("x1Button", x1Button);
    visitor.Field("x3Button", x3Button);
    visitor.Field("nextButton", nextButton);
    visitor.Field("fullAdsButtons", fullAdsButtons);
    visitor.Field("StarNum", StarNum);
    visitor.Field("ScoreNum", ScoreNum);
}

void MyCanvasControl::Awake() {
    for (const Ref<GameObject>& panel : {VicCanvas, LoseCanvas, PauseCanvas, EndlessPanel})
        if (panel) panel->SetActive(false);
    // An empty list switches every star off.
    ShowStars({});
}

void MyCanvasControl::OnEnable() {
    // `OnShow` comes first because it sets the time scale back to 1; the loss advertisement that
    // `OnGameOver` schedules is timed in game seconds and would not count down at scale 0.
    subs.push_back(UIMainControl::OnVictory.Subscribe([this](bool won) {
        OnShow(won);
        OnGameOver(won);
    }));
    if (AdService* ads = AdService::Current()) {
        // Both handlers ignore the event's strings and rely on `awaitingReward` to tell whether
        // the advertisement was started here.
        subs.push_back(
            ads->onRewardedCompleted.Subscribe([this](std::string, std::string) { RewardedAdCompletedHandler(); }));
        subs.push_back(
            ads->onRewardedSkipped.Subscribe([this](std::string, std::string) { RewardedAdSkippedHandler(); }));
    }
    subs.push_back(MenuButton::OnClick(x1Button, [this] { ClickGetx1(); }));
    subs.push_back(MenuButton::OnClick(x3Button, [this] { ClickGetx3(); }));
    subs.push_back(MenuButton::OnClick(nextButton, [this] { ClickNext(); }));
    for (const Ref<GameObject>& button : fullAdsButtons)
        subs.push_back(MenuButton::OnClick(button, [this] { OnviewFullAds(); }));
}

void MyCanvasControl::OnDisable() { subs.clear(); }

std::string MyCanvasControl::CurrentLevel() {
    const LevelProfile* levels = LevelProfile::Current();
    return levels != nullptr ? levels->CurrentLevelName() : std::string();
}

// "Level 1" gives 20, "Level 7" gives 18 + 14 = 32 and "Level 39" gives 96; "Level 40" stands
// outside the formula with 100.
int MyCanvasControl::GearBase(const std::string& levelName) {
    constexpr const char* prefix = "Level ";
    if (levelName.rfind(prefix, 0) != 0) return 0;
    const std::string number = levelName.substr(std::char_traits<char>::length(prefix));
    // Only one or two digits without a leading zero pass, so `std::stoi` can neither throw nor
    // overflow. "Level 07", "Level 123" and "Level 5b" all give 0.
    if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos ||
        number[0] == '0')
        return 0;
    const int n = std::stoi(number);
    if (n == 40) return 100;
    return n >= 1 && n <= 39 ? 18 + 2 * n : 0;
}

void MyCanvasControl::GetGear(const std::string& levelName) {
    // A level without a base leaves `ScoreNum` as it was, so a value set through the fields stays
    // in force there.
    if (const int base = GearBase(levelName); base > 0) ScoreNum = base;
}

void MyCanvasControl::OnShow(bool won) {
    Time::SetTimeScale(1);
    if (!won) {
        if (LoseCanvas) LoseCanvas->SetActive(true);
        // A non-empty leaderboard name is what marks a level as endless.
        if (EndlessPanel && !ScoreEndless::LeaderboardOf(CurrentLevel()).empty()) EndlessPanel->SetActive(true);
        WaveCountFc();
        return;
    }
    if (VicCanvas) VicCanvas->SetActive(true);
    CheckGearScore(GameControl::GetPlayerLife());
}

// Life gained in battle (above the full 20) counts as a flawless defence.
void MyCanvasControl::CheckGearScore(int life) {
    const std::string level = CurrentLevel();
    GetGear(level);
    // Life 9 earns one star, 10 to 19 earn two, and 20 or more earn three.
    if (life < 10) {
        ShowStars({0});
        StarNum = 1;
    } else if (life < fullLife) {
        ShowStars({1, 2});
        StarNum = 2;
    } else {
        ShowStars({0, 1, 2});
        StarNum = 3;
    }
    // Completion is recorded as soon as the victory shows, so it does not depend on the player
    // claiming the reward.
    if (LevelProfile* levels = LevelProfile::Current(); levels != nullptr && !level.empty())
        levels->Complete(level, StarNum);
    // Must follow both `GetGear` and the star choice, since the amounts are computed from
    // `ScoreNum` and `StarNum`.
    ShowRewards();
    const AdService* ads = AdService::Current();
    if (ads == nullptr || !ads->IsRewardedReady()) AskForRewardedAd();
}

// Sets every star either on or off, so whatever an earlier call lit is cleared; the numbers are
// indices into `StarList`, and empty entries are passed over.
void MyCanvasControl::ShowStars(std::initializer_list<int> shown) {
    for (size_t i = 0; i < StarList.size(); ++i)
        if (StarList[i])
            StarList[i]->SetActive(std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end());
}

void MyCanvasControl::ShowRewards() {
    // Two stars on "Level 7" show 2 * 32 = 64 and, for the triple reward, 192. `AddStar`
    // multiplies the same factors, so the texts match what is paid.
    const int plain = StarNum * ScoreNum;
    if (RewardTextx1) RewardTextx1->text = std::to_string(plain);
    if (RewardTextx3) RewardTextx3->text = std::to_string(3 * plain);
}

void MyCanvasControl::AskForRewardedAd() {
    adsControl::instance.Tell([](adsControl& ads) { ads.loadRewardAds(); });
    if (Notconnect) Notconnect->SetActive(true);
}

void MyCanvasControl::AddStar(int Score) {
    if (paid) return;
    GetGear(CurrentLevel());
    SaveStore* save = SaveStore::Current();
    if (save == nullptr || !save->HasKey(SaveKeys::gear)) return;
    // Set only once the store and its gear key are known to exist; an attempt that returns earlier
    // leaves the reward unpaid and open to a later call.
    paid = true;
    gearPaid = Score * ScoreNum * StarNum;
    // The balance and its lifetime total move together or not at all.
    const SaveStore::Group group(save);
    save->SaveInt(save->LoadInt(SaveKeys::gear) + gearPaid, SaveKeys::gear);
    save->SaveInt(save->LoadInt(SaveKeys::achivementGear) + gearPaid, SaveKeys::achivementGear);
}

void MyCanvasControl::ClickGetx1() {
    // While a rewarded advertisement is pending its outcome decides the payment, so a plain claim
    // is ignored until then.
    if (paid || awaitingReward) return;
    AddStar(1);
    LeaveForLevelSelect();
    AnalyticsEvent::Log("Endgamex1");
    const SaveStore* save = SaveStore::Current();
    if (save != nullptr && save->LoadInt(SaveKeys::ads) == 0)
        adsControl::instance.Tell([](adsControl& ads) { ads.showFullAds(); });
}

void MyCanvasControl::ClickGetx3() {
    if (paid || awaitingReward) return;
    AdService* ads = AdService::Current();
    // With no advertisement ready nothing is paid and no flag is set: one is requested, the notice
    // appears, and the player may press again or take the plain reward.
    if (ads == nullptr || !ads->IsRewardedReady()) {
        AskForRewardedAd();
        return;
    }
    // Raised before the advertisement is shown, so that an outcome reported during the call itself
    // would still be accepted.
    awaitingReward = true;
    ads->ShowRewarded();
}

void MyCanvasControl::RewardedAdCompletedHandler() {
    if (!awaitingReward) return;
    awaitingReward = false;
    AnalyticsEvent::Log("Getx3Success");
    AddStar(3);
    LeaveForLevelSelect();
}

// Skipping the advertisement still pays the plain reward and leaves the screen, just as the
// single-reward button would.
void MyCanvasControl::RewardedAdSkippedHandler() {
    if (!awaitingReward) return;
    awaitingReward = false;
    AnalyticsEvent::Log("SkipEndgamex3");
    AddStar(1);
    LeaveForLevelSelect();
}

void MyCanvasControl::LeaveForLevelSelect() {
    Time::SetTimeScale(1);
    LoadingControl::Open("LevelSelect", _LoadSceneMode::Additive);
}

void MyCanvasControl::OnGameOver(bool won) {
    const SaveStore* save = SaveStore::Current();
    // Without a stored advertisement setting neither branch applies, and a loss schedules no
    // interstitial.
    if (save == nullptr || !save->HasKey(SaveKeys::ads)) return;
    if (save->LoadInt(SaveKeys::ads) == 1) {
        spdlog::info(adsRemovedText);
        return;
    }
    if (save->LoadInt(SaveKeys::ads) == 0 && !won) StartRoutine(LossAdRoutine());
}

Routine MyCanvasControl::LossAdRoutine() {
    co_await Seconds(lossAdDelay);
    adsControl::instance.Tell([](adsControl& ads) { ads.showFullAds(); });
    // The reload wait starts after the interstitial request, so loading the next one is asked for
    // 3 + 10 = 13 game seconds after the loss.
    StartRoutine(ReloadAdRoutine());
}

Routine MyCanvasControl::ReloadAdRoutine() {
    co_await Seconds(adReloadDelay);
    adsControl::instance.Tell([](adsControl& ads) { ads.loadFullAds(); });
}

void MyCanvasControl::WaveCountFc() {
    const std::string board = ScoreEndless::LeaderboardOf(CurrentLevel());
    PlayServices* services = PlayServices::Current();
    // Levels without a leaderboard end here, so an ordinary campaign loss reports no score.
    if (board.empty() || services == nullptr) return;
    services->ReportScore(board, ScoreEndless::CurrentWaveID());
}

void MyCanvasControl::ShowLeaderboard() { PlayServices::ShowOrLogIn(&PlayServices::ShowAllLeaderboards); }

// Bought removal of advertisements holds here too: no interstitial after it, whichever button asks.
void MyCanvasControl::OnviewFullAds() {
    const SaveStore* save = SaveStore::Current();
    if (save != nullptr && save->LoadInt(SaveKeys::ads) == 1) return;
    adsControl::instance.Tell([](adsControl& ads) { ads.showFullAds(); });
    StartRoutine(ReloadAdRoutine());
}

void MyCanvasControl::ClickNext() {
    // Leaving now would abandon the pending triple reward, so the button waits for the
    // advertisement's outcome.
    if (awaitingReward) return;
    // Does nothing if the reward was already paid, so the button can still move on without paying
    // twice.
    AddStar(1);
    // The menu component is looked up on this same object; without one the reward is paid but no
    // level opens.
    if (Menucontrol* menu = GetGameObject().GetComponent<Menucontrol>()) menu->NextLvFc();
}

}  // namespace citadel
