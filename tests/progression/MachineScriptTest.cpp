/*
 * Tests the prize machine from opening its screen to paying out. A spin draws a number, waits out
 * its fixed time, then adds the prize to the saved Gear and to a capped bonus pool that a rewarded
 * video pays out. The fixture replaces advertisements, analytics and the online check, so tests
 * can count calls and raise video results themselves. Open must come before any use of `machine`,
 * and the save keys a test relies on must be written before Open, since the machine reads them as
 * it starts.
 */
#include "progression/MachineScript.h"

#include <map>

#include <gtest/gtest.h>

#include "EconomyServices.h"
#include "ProgressionScene.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Text.h"
#include "platform/local/LocalOnlineCheck.h"
#include "services/adsControl.h"

namespace citadel {
namespace {

TEST(MachineScriptTest, EachDrawPaysItsRowOfThePrizeTable) {
    // The draws sit on both sides of each boundary. Of the thousand draws from 0 to 999, 301 pay 2
    // Gear, 400 pay 5, 270 pay 10 and 29 pay 50.
    const std::pair<int, int> cases[] = {{0, 2},    {300, 2},  {301, 5},  {700, 5},
                                         {701, 10}, {970, 10}, {971, 50}, {999, 50}};
    for (const auto& [draw, gear] : cases) EXPECT_EQ(MachineScript::PrizeFor(draw).gear, gear) << draw;
    EXPECT_STREQ(MachineScript::PrizeFor(971).label, "x50");
}

// The machine's screen with its labels, effects and buttons; the online check and the advertisements are the
// test's.
struct SpinFixture : ::testing::Test {
    // The body runs after every member below is constructed, so the scene and the test's
    // advertisement service already exist when the controller is added.
    SpinFixture() { adsController = &scene.Add<adsControl>("AdsControl"); }

    // Each call builds a new set of objects and stands for one visit to the machine. Tests that
    // open it twice destroy the old machine first, then write the save values the next visit
    // should find.
    MachineScript& Open() {
        GameObject& prize = GameObject::Create("Diamond1");
        GameObject& video = GameObject::Create("VideoAdsBtn");
        GameObject& ready = GameObject::Create("CheckReadyReward");
        Text& label = scene.Add<Text>("Diamontxt");
        Text& gear = scene.Add<Text>("TextGear");
        Text& pool = scene.Add<Text>("AddDiamondtxt");
        Text& online = scene.Add<Text>("CheckInternet");
        ParticleSystem& spin = scene.Add<ParticleSystem>("particleSpin");
        ParticleSystem& coins = scene.Add<ParticleSystem>("_ParCoin");
        machine = &scene.Add<MachineScript>("Machine", [&](MachineScript& m) {
            m.Diamond1 = prize;
            m.VideoAdsBtn = video;
            m.CheckReadyReward = ready;
            m.Diamontxt = label;
            m.TextGear = gear;
            m.AddDiamondtxt = pool;
            m.CheckInternet = online;
            m.particleSpin = spin;
            m._ParCoin = coins;
        });
        // Tests read labels and button states straight after Open, so a frame runs first to let
        // the machine start.
        scene.engine.Frame(test::kFrame);
        return *machine;
    }
    // Presses spin and waits the whole spin out.
    void Spin() {
        machine->SpinBtn();
        // The extra tenth of a second carries the clock past the end of the spin, so the prize is
        // paid before the test looks.
        scene.RunSeconds(MachineScript::spinSeconds + 0.1);
    }
    int Gear() const { return scene.save.LoadInt("Gear"); }
    bool VideoShown() const { return machine->VideoAdsBtn->IsActiveSelf(); }

    // Members are built in this order and destroyed in reverse, so the scene exists before the
    // test's services and outlives them.
    test::ProgressionScene scene{"LuckySpin"};
    test::CountingAds ads;
    test::RecordingAnalytics analytics;
    LocalOnlineCheck online{true};
    adsControl* adsController = nullptr;
    MachineScript* machine = nullptr;

    // The current check is a pointer to this fixture's member; a test that points it at a local
    // object has to put this one back.
    void SetUp() override { OnlineCheck::SetCurrent(&online); }
};

TEST_F(SpinFixture, OpeningShowsTheBalanceThePoolAndTheOnlineNotice) {
    // SaveInt takes the value first and the key second, the other way round from what the reading
    // order suggests.
    scene.save.SaveInt(75, "Gear");
    scene.save.SaveInt(130, "addDiamon");
    ads.rewardedReady = false;
    Open();
    EXPECT_EQ(machine->TextGear->text, "75");
    EXPECT_EQ(machine->AddDiamondtxt->text, "130");
    EXPECT_EQ(machine->CheckInternet->text, "Internet Ready! Free Spin Ready!!");
    EXPECT_TRUE(machine->CheckReadyReward->IsActiveSelf());
    EXPECT_FALSE(machine->Diamond1->IsActiveSelf());
    EXPECT_EQ(machine->Diamontxt->text, " ");
    EXPECT_EQ(scene.save.LoadInt("spineTime"), 0);
    ASSERT_EQ(analytics.screens.size(), 1u);
    EXPECT_EQ(analytics.screens[0].second, "FreeDiamond");
}

TEST_F(SpinFixture, ASpinLastsThreeNineSecondsAndPaysItsPrizeIntoGearAndThePool) {
    Open();
    machine->SpinBtn();
    // At 3.8 seconds the spin must still be running and unpaid; the further 0.2 seconds below take
    // it past 3.9.
    scene.RunSeconds(3.8);
    EXPECT_TRUE(machine->SpinStart);
    EXPECT_EQ(Gear(), 0);
    machine->SpinBtn();  // a press during the spin is no spin
    EXPECT_EQ(machine->SpinAds, 1);
    scene.RunSeconds(0.2);
    EXPECT_FALSE(machine->SpinStart);
    // The draw is random here, so the expected prize is worked out again from the draw the machine
    // kept in KetQua.
    const int prize = MachineScript::PrizeFor(machine->KetQua).gear;
    EXPECT_EQ(Gear(), prize);
    EXPECT_EQ(machine->addDiamond, prize);
    EXPECT_EQ(scene.save.LoadInt("addDiamon"), prize);
    EXPECT_EQ(machine->Diamontxt->text, MachineScript::PrizeFor(machine->KetQua).label);
    EXPECT_TRUE(machine->Diamond1->IsActiveSelf());
    EXPECT_EQ(scene.save.LoadInt("spineTime"), 1);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0], (std::pair<std::string, int>("Spin", 1)));
}

TEST_F(SpinFixture, ThousandsOfSeededSpinsPayAtTheFixedOdds) {
    // A fixed seed repeats the same draws on each run, so the bounds below cannot fail by chance
    // on one run and pass on the next.
    Random::InitState(12345);
    Open();
    constexpr int spins = 2000;
    std::map<int, int> paid;
    int gear = 0;
    for (int i = 0; i < spins; ++i) {
        machine->SpinBtn();
        // Coarse quarter-second frames keep two thousand spins quick; the other tests step more
        // finely because they look inside a spin.
        scene.engine.RunFor(MachineScript::spinSeconds + 0.1, 0.25f);
        const int prize = MachineScript::PrizeFor(machine->KetQua).gear;
        ++paid[prize];
        gear += prize;
    }
    EXPECT_EQ(Gear(), gear);
    EXPECT_EQ(scene.save.LoadInt("spineTime"), spins);
    // Expected 602, 800, 540 and 58 of 2000; four standard deviations either way.
    const std::pair<int, std::pair<int, int>> bounds[] = {
        {2, {520, 684}}, {5, {712, 888}}, {10, {461, 619}}, {50, {28, 88}}};
    // For the 5 Gear row, 2000 × 0.4 × 0.6 gives a variance of 480 and a deviation of about 21.9,
    // so four of them around 800 make 712 to 888.
    for (const auto& [prize, range] : bounds) {
        EXPECT_GE(paid[prize], range.first) << prize;
        EXPECT_LE(paid[prize], range.second) << prize;
    }
    EXPECT_EQ(machine->addDiamond, 500) << "the pool stops at its cap";
}

TEST_F(SpinFixture, ThePoolStopsAtFiveHundredWhileGearGrowsByTheWholePrize) {
    // From 495 a prize of 2 gives a pool of 497, 5 lands exactly on 500, and 10 or 50 is cut to
    // 500, while Gear gets the full amount in each case.
    scene.save.SaveInt(495, "addDiamon");
    scene.save.SaveInt(40, "Gear");
    Open();
    Spin();
    const int prize = MachineScript::PrizeFor(machine->KetQua).gear;
    EXPECT_EQ(Gear(), 40 + prize);
    EXPECT_EQ(machine->addDiamond, std::min(495 + prize, 500));
    EXPECT_EQ(scene.save.LoadInt("addDiamon"), machine->addDiamond);
}

TEST_F(SpinFixture, EveryFourthSpinOfAVisitShowsAnInterstitialUnlessAdsWereRemoved) {
    for (const int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        scene.save.SaveInt(removed, "Ads");
        // The counter belongs to the fixture and would carry over from the first round; eight
        // spins should then give two interstitials, after the fourth and the eighth.
        ads.interstitialsShown = 0;
        Open();
        for (int spin = 1; spin <= 8; ++spin) {
            Spin();
            const int expected = removed ? 0 : spin / 4;
            EXPECT_EQ(ads.interstitialsShown, expected) << "after spin " << spin;
        }
        scene.engine.Destroy(machine->GetGameObject());
    }
}

TEST_F(SpinFixture, OfflineTheSpinButtonOnlyRefreshesTheNotice) {
    Open();
    LocalOnlineCheck offline(false);
    OnlineCheck::SetCurrent(&offline);
    machine->SpinBtn();
    EXPECT_FALSE(machine->SpinStart);
    EXPECT_EQ(machine->CheckInternet->text, "Opps! Please check internet connection & get free Gear!");
    EXPECT_EQ(machine->SpinAds, 0);
    // `offline` dies at the end of this body, so the pointer goes back to the fixture's check
    // before it would dangle.
    OnlineCheck::SetCurrent(&online);
}

TEST_F(SpinFixture, AWatchedVideoPaysThePoolAndASkippedOneKeepsIt) {
    scene.save.SaveInt(120, "addDiamon");
    scene.save.SaveInt(30, "Gear");
    Open();
    // Opening the screen may already have requested a video, so the test compares against this
    // baseline rather than against a fixed count.
    const int loads = ads.rewardedLoads;
    ads.onRewardedSkipped.Raise("local", "rewarded");
    EXPECT_EQ(machine->addDiamond, 120);
    EXPECT_EQ(ads.rewardedLoads, loads + 1);
    machine->ClickGetAddCoin();
    EXPECT_EQ(ads.rewardedShown, 1);
    EXPECT_EQ(analytics.Count("GetFreeBonus"), 1);
    // The completed video moves the whole pool into Gear, 30 + 120 = 150, and the pool must read
    // zero in the machine, in the save and on its label.
    ads.onRewardedCompleted.Raise("local", "rewarded");
    EXPECT_EQ(Gear(), 150);
    EXPECT_EQ(machine->addDiamond, 0);
    EXPECT_EQ(scene.save.LoadInt("addDiamon"), 0);
    EXPECT_EQ(machine->AddDiamondtxt->text, "0");
    machine->ClickGetAddCoin();
    EXPECT_EQ(ads.rewardedShown, 1) << "an empty pool offers no video";
}

TEST_F(SpinFixture, TheVideoButtonPaysAHundredOnceAdsAreRemovedAndWaitsForTwentySpinsBefore) {
    scene.save.SaveInt(1, "Ads");
    Open();
    EXPECT_FALSE(VideoShown());
    // Once advertisements are removed the button depends on time alone: hidden at first, shown
    // after a minute. Pressing it pays 100 Gear without a video and hides it again.
    scene.RunSeconds(60.1);
    EXPECT_TRUE(VideoShown());
    machine->showRewardAds();
    EXPECT_EQ(Gear(), 100);
    EXPECT_FALSE(VideoShown());
    EXPECT_EQ(ads.rewardedShown, 0);
    scene.engine.Destroy(machine->GetGameObject());

    scene.save.SaveInt(0, "Ads");
    // One spin short of the threshold, the button stays hidden even after the minute that was
    // enough in the first part.
    scene.save.SaveInt(19, "spineTime");
    Open();
    scene.RunSeconds(60.1);
    EXPECT_FALSE(VideoShown()) << "fewer than twenty spins";
    scene.engine.Destroy(machine->GetGameObject());

    scene.save.SaveInt(20, "spineTime");
    Open();
    // No time is run between Open and this check: with twenty spins saved the button is there from
    // the start.
    EXPECT_TRUE(VideoShown()) << "twenty spins and a video ready";
    machine->showRewardAds();
    EXPECT_EQ(ads.rewardedShown, 1);
}

}  // namespace
}  // namespace citadel
