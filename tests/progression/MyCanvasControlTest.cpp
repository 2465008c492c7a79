/*
 * Follows a battle's result from the life left to the Gear in the save. CheckGearScore turns life
 * into stars, records the win and fills in the plain and tripled rewards; the buttons then pay one
 * of them, the tripled one after a rewarded video. One payment per battle is the rule most tests
 * press on, through repeated clicks, other screens' videos and the next-level button. Losses take
 * another path, with a delayed interstitial, a leaderboard entry for endless levels and a separate
 * panel that pays for waves.
 */
#include "progression/MyCanvasControl.h"

#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "battle/field/SpawnManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "progression/LoadingControl.h"
#include "progression/Menucontrol.h"
#include "progression/ScoreEndless.h"
#include "progression/StartScript.h"
#include "services/adsControl.h"

namespace citadel {
namespace {

// The result screen of a battle on `level` with its panels, stars, reward texts and notice.
struct ResultScreen {
    // `ads` decides how a rewarded video will end, Watch by default, so a test picks a skipped or
    // missing video here and presses the same buttons.
    explicit ResultScreen(const std::string& level, _AdOutcome ads = _AdOutcome::Watch) : scene(level, ads) {
        GameObject& vic = GameObject::Create("VicCanvas");
        GameObject& lose = GameObject::Create("LoseCanvas");
        GameObject& notconnect = GameObject::Create("Notconnect");
        // Starts hidden, so finding it shown later means the screen itself reported that no video
        // is available.
        notconnect.SetActive(false);
        Text& x1 = scene.Add<Text>("x1");
        Text& x3 = scene.Add<Text>("x3");
        std::vector<Ref<GameObject>> stars;
        for (const char* name : {"Star0", "Star1", "Star2"}) stars.emplace_back(&GameObject::Create(name));
        scene.Add<adsControl>("AdsControl");
        result = &scene.Add<MyCanvasControl>("Result", [&](MyCanvasControl& c) {
            c.VicCanvas = vic;
            c.LoseCanvas = lose;
            c.Notconnect = notconnect;
            c.RewardTextx1 = x1;
            c.RewardTextx3 = x3;
            c.StarList = stars;
        });
        // Gives the components a few frames to start before a test calls into the result screen.
        scene.RunSeconds(0.05);
    }
    std::vector<bool> StarsShown() const {
        std::vector<bool> shown;
        for (const Ref<GameObject>& star : result->StarList) shown.push_back(star->IsActiveSelf());
        return shown;
    }
    int Save(const char* key) const { return scene.save.LoadInt(key); }

    test::ProgressionScene scene;
    MyCanvasControl* result = nullptr;
};

TEST(MyCanvasControlTest, TheGearBaseGrowsByTwoPerLevelAndLevel40PaysAHundred) {
    // Level n pays 20 + 2 × (n - 1), so Level 39 gives 96, and Level 40 gives 100 instead of the
    // 98 this would yield. Names that do not match exactly, with a leading zero or a trailing
    // letter, give 0.
    const std::pair<const char*, int> cases[] = {{"Level 1", 20},       {"Level 2", 22}, {"Level 39", 96},
                                                 {"Level 40", 100},     {"Level 41", 0}, {"Level 05 EndLess", 0},
                                                 {"First Tutorial", 0}, {"Level 07", 0}, {"Level 1x", 0}};
    for (const auto& [level, base] : cases) EXPECT_EQ(MyCanvasControl::GearBase(level), base) << level;
}

TEST(MyCanvasControlTest, StarsAndRewardsFollowTheLifeLeft) {
    struct Case {
        const char* level;
        int life;
        std::vector<bool> shown;
        int stars;
        const char* x1;
        const char* x3;
    };
    // Level 7 has a base of 32, which is multiplied by the stars and then by three for the video:
    // two stars give 64 and 192. Level 40 with three stars gives 300 and 900. The shown flags
    // follow their own pattern: one star lights the first object, two stars light the second and
    // third.
    const Case cases[] = {
        {"Level 7", 9, {true, false, false}, 1, "32", "96"},
        {"Level 7", 15, {false, true, true}, 2, "64", "192"},
        {"Level 7", 20, {true, true, true}, 3, "96", "288"},
        // Life gained in battle is a flawless defence too, not a win without stars or progress.
        {"Level 7", 21, {true, true, true}, 3, "96", "288"},
        {"Level 40", 20, {true, true, true}, 3, "300", "900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " life " + std::to_string(c.life));
        // Each case gets its own screen and with it its own save, so stars recorded for Level 7 in
        // one case cannot satisfy the next.
        ResultScreen screen(c.level);
        screen.result->CheckGearScore(c.life);
        EXPECT_EQ(screen.StarsShown(), c.shown);
        EXPECT_EQ(screen.result->StarNum, c.stars);
        EXPECT_EQ(screen.result->RewardTextx1->text, c.x1);
        EXPECT_EQ(screen.result->RewardTextx3->text, c.x3);
        // Nothing has been clicked yet: the win and its stars are recorded when the score is
        // checked, not when the reward is collected.
        EXPECT_TRUE(screen.scene.levels.IsCompleted(c.level));
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(screen.scene.levels.GetBool(c.level, "star_" + std::to_string(star)), star <= c.stars);
    }
}

TEST(MyCanvasControlTest, ABattlePaysOnceWhateverAsksAgain) {
    ResultScreen screen("Level 7");
    screen.result->CheckGearScore(20);
    // The first click settles the battle at 32 × 3 = 96. The second click and the tripled offer
    // must then leave both the Gear balance and the achievement total alone.
    screen.result->ClickGetx1();
    screen.result->ClickGetx1();
    screen.result->ClickGetx3();
    EXPECT_EQ(screen.Save("Gear"), 96);
    EXPECT_EQ(screen.Save("AchivementGear"), 96);
    EXPECT_EQ(screen.result->GearPaid(), 96);
}

TEST(MyCanvasControlTest, AWatchedVideoTriplesAndOnlyTheScreensOwnVideoPays) {
    ResultScreen screen("Level 7");
    screen.result->CheckGearScore(20);
    // A video another screen started (a gift pop-up) pays nothing here.
    screen.scene.ads.ShowRewarded();
    // Runs past the video's full length, so its completion has been raised and the zero below is
    // not just a video still playing.
    screen.scene.RunSeconds(LocalAdService::rewardedSeconds + 0.5);
    EXPECT_EQ(screen.Save("Gear"), 0);
    LogCapture log;
    screen.result->ClickGetx3();
    // The click only starts the video; the 288 Gear, three times 96, arrive once it has been
    // watched to the end.
    EXPECT_TRUE(screen.scene.ads.Showing());
    screen.scene.RunSeconds(LocalAdService::rewardedSeconds + 0.5);
    EXPECT_EQ(screen.Save("Gear"), 288);
    EXPECT_EQ(screen.Save("AchivementGear"), 288);
    // A second video completing later pays nothing more.
    screen.scene.ads.ShowRewarded();
    screen.scene.RunSeconds(LocalAdService::rewardedSeconds + 0.5);
    EXPECT_EQ(screen.Save("Gear"), 288);
}

TEST(MyCanvasControlTest, ASkippedVideoPaysThePlainRewardAndNoVideoShowsTheNotice) {
    {
        ResultScreen screen("Level 7", _AdOutcome::Skip);
        screen.result->CheckGearScore(15);
        screen.result->ClickGetx3();
        // A skipped video needs no full playing time, so a tenth of a second is enough for the
        // plain two-star reward of 64 to be paid.
        screen.scene.RunSeconds(0.1);
        EXPECT_EQ(screen.Save("Gear"), 64);
    }
    ResultScreen screen("Level 7", _AdOutcome::Unavailable);
    screen.result->CheckGearScore(15);
    EXPECT_TRUE(screen.result->Notconnect->IsActiveSelf());
    // Without a video the tripled offer must neither pay nor use up the battle's single payment,
    // so the plain button below still gives 64.
    screen.result->ClickGetx3();
    screen.scene.RunSeconds(0.1);
    EXPECT_EQ(screen.Save("Gear"), 0);
    screen.result->ClickGetx1();
    EXPECT_EQ(screen.Save("Gear"), 64);
}

TEST(MyCanvasControlTest, ALossShowsAnInterstitialThreeSecondsLaterUnlessAdsWereRemoved) {
    for (const int removed : {0, 1}) {
        SCOPED_TRACE(removed ? "ads removed" : "ads shown");
        ResultScreen screen("Level 7");
        screen.scene.save.SaveInt(removed, "Ads");
        // Loaded in advance in both rounds, so whether an interstitial appears depends on the
        // "Ads" key alone.
        screen.scene.ads.LoadInterstitial();
        LogCapture log;
        screen.result->OnShow(false);
        screen.result->OnGameOver(false);
        EXPECT_TRUE(screen.result->LoseCanvas->IsActiveSelf());
        // 2.9 seconds is just short of the delay, and the 0.2 seconds that follow bring it to 3.1.
        screen.scene.RunSeconds(2.9);
        EXPECT_FALSE(screen.scene.ads.Showing());
        screen.scene.RunSeconds(0.2);
        EXPECT_EQ(screen.scene.ads.Showing(), removed == 0);
        EXPECT_EQ(log.Text().find("Ads have removed") != std::string::npos, removed == 1);
    }
}

TEST(MyCanvasControlTest, AnEndlessLossReportsTheWaveIndexAndThePanelPaysForTheWavesSurvived) {
    ResultScreen screen("Level 20 EndLess");
    SpawnManager& spawner = screen.scene.Add<SpawnManager>("SpawnManager");
    screen.scene.RunSeconds(0.05);
    // Set after the spawner has had its first frames, so its start-up cannot overwrite the value.
    spawner.currentWaveID = 14;
    screen.result->OnShow(false);
    ASSERT_EQ(screen.scene.play.Leaderboards().size(), 1u);
    EXPECT_EQ(screen.scene.play.Leaderboards().front().board, "Leaderboard20");
    EXPECT_EQ(screen.scene.play.Leaderboards().front().score, 14);
    // Written before the panel is added, because the panel pays as it opens: index 14 means 15
    // waves and 30 Gear, which takes the balance from 10 to 40. The leaderboard above gets the
    // index itself.
    screen.scene.save.SaveInt(10, "Gear");
    Text& wave = screen.scene.Add<Text>("Wave");
    Text& gear = screen.scene.Add<Text>("Gear");
    screen.scene.Add<ScoreEndless>("Endless", [&](ScoreEndless& s) {
        s.TextWave = wave;
        s.TextGear = gear;
    });
    screen.scene.RunSeconds(0.05);
    EXPECT_EQ(wave.text, "15");
    EXPECT_EQ(gear.text, "You Got: 30");
    EXPECT_EQ(screen.Save("Gear"), 40);
    EXPECT_EQ(screen.Save("AchivementGear"), 0) << "endless Gear is not battle-result Gear";
}

TEST(MyCanvasControlTest, TheNextLevelButtonPaysThePlainRewardOnceAndOpensTheNextLevel) {
    ResultScreen screen("Level 7");
    screen.result->GetGameObject().AddComponent<Menucontrol>();
    screen.result->CheckGearScore(20);
    screen.result->ClickNext();
    EXPECT_EQ(screen.Save("Gear"), 96);
    // The next level is the following list entry, not the next number: in the short list Level 20
    // comes right after Level 7.
    EXPECT_EQ(LoadingControl::_LevelName, "Level 20") << "the next campaign level of the list";
    screen.result->ClickGetx1();
    EXPECT_EQ(screen.Save("Gear"), 96);
}

TEST(MyCanvasControlTest, TheInterstitialButtonShowsNothingOnceAdvertisementsAreRemoved) {
    for (const int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        ResultScreen screen("Level 7");
        screen.scene.save.SaveInt(removed, "Ads");
        screen.scene.ads.LoadInterstitial();
        screen.result->OnviewFullAds();
        EXPECT_EQ(screen.scene.ads.Showing(), removed == 0);
    }
}

// Sharing waits for the frame to be drawn, keeps its picture and then opens the community page.
TEST(ScoreEndlessTest, SharingCapturesTheScreenThenOpensTheCommunityPage) {
    test::ProgressionScene scene("Level 05 EndLess");
    std::vector<std::string> opened;
    // The opener is static and captures `opened` by reference, so it is cleared at the end of the
    // test, before that vector goes away.
    Application::urlOpener = [&](const std::string& url) { opened.push_back(url); };
    ScoreEndless& panel = scene.Add<ScoreEndless>("Endless");
    scene.RunSeconds(0.05);
    panel.ShareFB();
    EXPECT_EQ(opened, std::vector<std::string>{StartScript::communityPage}) << "where nothing is drawn, at once";
    EXPECT_TRUE(panel.LastCapture().rgb.empty());
    // Now a front end is expected to supply the picture, so sharing only asks for a capture and
    // the page must wait until one is delivered.
    Screen::drawnByFrontEnd = true;
    panel.ShareFB();
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_TRUE(Screen::CaptureWanted());
    // Two pixels by one with three colour bytes each, which makes the six values the panel has to
    // keep.
    Screen::DeliverCapture({2, 1, {10, 20, 30, 40, 50, 60}});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(panel.LastCapture().width, 2);
    EXPECT_EQ(panel.LastCapture().rgb.size(), 6u);
    EXPECT_FALSE(Screen::CaptureWanted());
    Application::urlOpener = nullptr;
    Screen::drawnByFrontEnd = false;
}

TEST(ScoreEndlessTest, EveryFifthLevelHasItsBoard) {
    // A board needs the two-digit name and the " EndLess" ending. "Level 5 EndLess" lacks the
    // zero, 07 is not a fifth level and 45 lies beyond the campaign, so they get an empty name.
    const std::pair<const char*, const char*> cases[] = {{"Level 05 EndLess", "Leaderboard05"},
                                                         {"Level 40 EndLess", "Leaderboard40"},
                                                         {"Level 20", ""},
                                                         {"Level 07 EndLess", ""},
                                                         {"Level 45 EndLess", ""},
                                                         {"Level 5 EndLess", ""}};
    for (const auto& [level, board] : cases) EXPECT_EQ(ScoreEndless::LeaderboardOf(level), board) << level;
}

}  // namespace
}  // namespace citadel
