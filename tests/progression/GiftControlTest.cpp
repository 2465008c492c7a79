/*
 * Checks how time away becomes a Gear gift, first through GiftFor and the calendar arithmetic,
 * then through the whole screen. The screen tests share one path: the first opening stores a
 * reference time in the save, the test moves the clock, and Reopen builds a new control over the
 * same save. A completed video then pays the offer and moves the reference to the present. Save,
 * clock and analytics belong to the fixture, so they carry over from one visit to the next.
 */
#include "progression/GiftControl.h"

#include <gtest/gtest.h>

#include "EconomyServices.h"
#include "ProgressionScene.h"
#include "platform/engine/Text.h"

namespace citadel {
namespace {

// The amounts up to 12000 minutes fit 0.408 Gear a minute, rounded to the nearest whole: 23 gives
// 9.384, so 9; 24 gives 9.792, so 10; 1440 gives 587.52, so 588. One minute past 12000 the gift
// drops from 4896 to the flat 2500, and a negative time gives 0.
TEST(GiftControlTest, TheGiftGrowsWithTheMinutesAwayAndIsFlatAfterTwelveThousand) {
    struct Case {
        int64_t minutes;
        int gift;
    };
    const Case cases[] = {{0, 0},       {23, 9},       {24, 10},      {30, 12},          {60 * 5, 122}, {1440, 588},
                          {3000, 1224}, {12000, 4896}, {12001, 2500}, {1440 * 30, 2500}, {-5, 0}};
    for (const Case& c : cases) EXPECT_EQ(GiftControl::GiftFor(c.minutes), c.gift) << c.minutes << " minutes";
}

TEST(DeviceClockTest, MinutesBetweenTwoMomentsFollowTheRealCalendar) {
    struct Case {
        const char* name;
        LocalDateTime from;
        LocalDateTime to;
        int64_t minutes;
    };
    // The two February rows differ only in the year: 23:00 to 01:00 is 2 hours in 2027, but 26
    // hours, or 1560 minutes, in 2028 because of the 29th. Month 13 must carry into January of the
    // next year instead of breaking the count.
    const Case cases[] = {
        {"half an hour", {2027, 3, 5, 10, 0}, {2027, 3, 5, 10, 30}, 30},
        {"over midnight", {2027, 3, 5, 23, 50}, {2027, 3, 6, 0, 10}, 20},
        {"the end of a 31-day month", {2027, 1, 31, 23, 0}, {2027, 2, 1, 1, 0}, 120},
        {"the end of February", {2027, 2, 28, 23, 0}, {2027, 3, 1, 1, 0}, 120},
        {"the end of February in a leap year", {2028, 2, 28, 23, 0}, {2028, 3, 1, 1, 0}, 1560},
        {"new year", {2026, 12, 31, 12, 0}, {2027, 1, 1, 12, 0}, 1440},
        {"a month from an edited save", {2027, 13, 1, 0, 0}, {2028, 1, 1, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.to.MinutesSinceEpoch() - c.from.MinutesSinceEpoch(), c.minutes) << c.name;
}

// The gift screen with its labels and buttons, opened at the clock's time.
struct GiftScreen {
    explicit GiftScreen(test::ProgressionScene& scene) : scene(scene) { Open(); }

    void Open() {
        GameObject& button = GameObject::Create("GiftBtn");
        GameObject& status = GameObject::Create("statussign");
        Text& giftText = scene.Add<Text>("GiftText");
        Text& gearText = scene.Add<Text>("GearText");
        // The callback fills in the references before the first frame runs, and after that frame
        // the offer can be read.
        gift = &scene.Add<GiftControl>("Gift", [&](GiftControl& g) {
            g.GiftBtn = button;
            g.statussign = status;
            g.GiftText = giftText;
            g.GearText = gearText;
        });
        scene.engine.Frame(test::kFrame);
    }
    // Leaves the screen and opens it again, as a later visit does.
    void Reopen() {
        // The frame lets the old control go before its successor is made, so a video event raised
        // later is heard by one control and paid once.
        scene.engine.Destroy(gift->GetGameObject());
        scene.engine.Frame(test::kFrame);
        Open();
    }
    // Raises the event by hand, since the test's advertisements only count calls and never finish
    // a video themselves.
    void CompleteVideo() { scene.ads.onRewardedCompleted.Raise("local", "rewarded"); }
    int Gift() const { return static_cast<int>(gift->GiftGear); }
    bool ButtonShown() const { return gift->GiftBtn->IsActiveSelf(); }
    int Gear() const { return scene.save.LoadInt("Gear"); }
    // The save keeps the moment from which minutes are counted as five separate integers; they are
    // joined here so that tests can compare moments as one number.
    LocalDateTime Reference() const {
        const SaveStore& save = scene.save;
        return {save.LoadInt("YearNow"), save.LoadInt("MonthNow"), save.LoadInt("DayNow"), save.LoadInt("HourNow"),
                save.LoadInt("MinuteNow")};
    }

    test::ProgressionScene& scene;
    GiftControl* gift = nullptr;
};

// The clock and the analytics make themselves current when constructed, so both are in place
// before a test body opens its first screen.
struct GiftFixture : ::testing::Test {
    test::ProgressionScene scene{"DailyGift"};
    test::SetClock clock{{2027, 3, 5, 10, 0}};
    test::RecordingAnalytics analytics;
};

TEST_F(GiftFixture, TheFirstVisitStartsTheCountAndOffersNothing) {
    const GiftScreen screen(scene);
    EXPECT_EQ(screen.Gift(), 0);
    EXPECT_FALSE(screen.ButtonShown());
    EXPECT_EQ(screen.gift->GiftText->text, "0");
    EXPECT_EQ(screen.Reference().MinutesSinceEpoch(), clock.now.MinutesSinceEpoch());
    EXPECT_EQ(scene.save.LoadInt("GiftCollect"), 1);
    EXPECT_EQ(scene.save.LoadInt("TimeError"), 0);
    EXPECT_TRUE(screen.gift->statussign->IsActiveSelf()) << "no video was loaded yet";
}

TEST_F(GiftFixture, LaterVisitsOfferMoreTheLongerThePlayerWasAway) {
    GiftScreen screen(scene);
    struct Step {
        int minutesLater;
        int gift;
        bool button;
    };
    // Minutes after the first visit (the reference stays there while nothing is collected).
    const Step steps[] = {{23, 9, false},      {24, 10, true},      {60 * 5, 122, true},    {1440, 588, true},
                          {12000, 4896, true}, {12001, 2500, true}, {1440 * 40, 2500, true}};
    // Taken before the loop starts to move the clock, which would otherwise shift the starting
    // point.
    const int64_t first = clock.now.MinutesSinceEpoch();
    for (const Step& step : steps) {
        clock.now = test::SetClock::FromMinutes(first + step.minutesLater);
        screen.Reopen();
        EXPECT_EQ(screen.Gift(), step.gift) << step.minutesLater;
        EXPECT_EQ(screen.gift->GiftText->text, std::to_string(step.gift));
        EXPECT_EQ(screen.ButtonShown(), step.button) << step.minutesLater;
    }
}

TEST_F(GiftFixture, AMonthEndIsNoClockTurnedBack) {
    clock.now = {2027, 1, 31, 23, 0};
    GiftScreen screen(scene);
    // The day number falls from 31 to 1 although time moves on by 120 minutes, so comparing days
    // alone would look like a clock turned back. The gift is 120 times 0.408, or 48.96, rounded to
    // 49.
    clock.now = {2027, 2, 1, 1, 0};
    screen.Reopen();
    EXPECT_EQ(screen.Gift(), 49) << "two hours";
    EXPECT_EQ(scene.save.LoadInt("TimeError"), 0);
    EXPECT_EQ(analytics.Count("TimeHack"), 0);
}

TEST_F(GiftFixture, AWatchedVideoPaysTheGiftOnceAndCountsTheBalanceUp) {
    GiftScreen screen(scene);
    // Written after the first opening, so it is the reopened screen that picks up 100 as the start
    // of its count.
    scene.save.SaveInt(100, "Gear");
    clock.AddMinutes(1440);
    screen.Reopen();
    ASSERT_EQ(screen.Gift(), 588);
    EXPECT_EQ(screen.gift->curValue, 100);
    screen.CompleteVideo();
    // The save holds the full 688 at once; only the displayed curValue climbs towards it over the
    // following frames.
    EXPECT_EQ(screen.Gear(), 688);
    EXPECT_FALSE(screen.ButtonShown());
    EXPECT_EQ(analytics.Count("GetdailyDiamond"), 1);
    EXPECT_EQ(screen.Reference().MinutesSinceEpoch(), clock.now.MinutesSinceEpoch());
    scene.RunSeconds(1.0);
    EXPECT_GT(screen.gift->curValue, 100);
    EXPECT_LT(screen.gift->curValue, 688);
    // The count is still under way after 1.0 second and must have ended on exactly 688 by 2.1
    // seconds.
    scene.RunSeconds(1.1);
    EXPECT_EQ(screen.gift->curValue, 688);
    EXPECT_EQ(screen.gift->GearText->text, "688");

    screen.CompleteVideo();
    EXPECT_EQ(screen.Gear(), 688) << "a second video in the same visit pays nothing for the same minutes";
    screen.Reopen();
    EXPECT_EQ(screen.Gift(), 0) << "counted from the collection";
}

TEST_F(GiftFixture, ASkippedVideoPaysNothingAndAsksForTheNext) {
    GiftScreen screen(scene);
    clock.AddMinutes(600);
    screen.Reopen();
    scene.ads.onRewardedSkipped.Raise("local", "rewarded");
    EXPECT_EQ(screen.Gear(), 0);
    EXPECT_TRUE(scene.ads.IsRewardedReady());
    // The 600 minutes, 244.8 rounded to 245, stay on offer because a skipped video does not
    // collect them.
    EXPECT_EQ(screen.Gift(), 245);
}

// The clock turned back never pays a minute twice: nothing is offered while it is behind the last collection, the
// collection point never moves back, and once the clock passes it again only the minutes after it count.
TEST_F(GiftFixture, AClockTurnedBackNeverPaysTheSameMinutesTwice) {
    GiftScreen screen(scene);
    // 20 days are 28800 minutes, well past 12000, so the video pays the flat 2500 and moves the
    // reference 20 days ahead.
    clock.AddMinutes(1440 * 20);  // the player sets the clock forward...
    screen.Reopen();
    screen.CompleteVideo();
    ASSERT_EQ(screen.Gear(), 2500);
    const int64_t collected = screen.Reference().MinutesSinceEpoch();

    clock.AddMinutes(-1440 * 20);  // ...and back to the real time
    screen.Reopen();
    EXPECT_EQ(screen.Gift(), 0);
    EXPECT_FALSE(screen.ButtonShown());
    EXPECT_EQ(scene.save.LoadInt("TimeError"), 1);
    EXPECT_EQ(analytics.Count("TimeHack"), 1);
    // With nothing on offer the video must leave the reference alone; moving it back to the
    // present would let the same 20 days be collected again.
    screen.CompleteVideo();
    EXPECT_EQ(screen.Gear(), 2500);
    EXPECT_EQ(screen.Reference().MinutesSinceEpoch(), collected) << "a video does not move the count back";

    clock.AddMinutes(1440 * 10);
    screen.Reopen();
    EXPECT_EQ(screen.Gift(), 0) << "still before the last collection";
    EXPECT_EQ(analytics.Count("TimeHack"), 1) << "reported once";

    // Ten days reach the stored reference and 60 minutes pass it. Those give 24.48, rounded to 24,
    // which brings the balance from 2500 to 2524.
    clock.AddMinutes(1440 * 10 + 60);
    screen.Reopen();
    EXPECT_EQ(screen.Gift(), 24) << "only the hour after the last collection";
    screen.CompleteVideo();
    EXPECT_EQ(screen.Gear(), 2524);
}

}  // namespace
}  // namespace citadel
