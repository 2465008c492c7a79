/*
 * Turns the minutes between a saved reference time and the device clock into a gift of Gear, and
 * pays it when a rewarded advertisement completes. Awake makes sure a reference exists, Start
 * calls CheckDate to work out `GiftGear`, and the collect button only shows or requests a video.
 * The payment itself happens in RewardCompleted, reached through the advertisement service's
 * event, which adds the gift to the balance and moves the reference. The `_Now` fields carry the
 * checked time from CheckDate to that payment.
 */
#include "progression/GiftControl.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "battle/core/SaturatingInt.h"
#include "platform/AdService.h"
#include "platform/SaveStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"
#include "services/AnalyticsEvent.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(GiftControl);

void GiftControl::Fields(FieldVisitor& visitor) {
    visitor.Field("_NowYear", _NowYear);
    visitor.Field("_Nowmonth", _Nowmonth);
    visitor.Field("_Nowday", _Nowday);
    visitor.Field("_NowHour", _NowHour);
    visitor.Field("_Nowminute", _Nowminute);
    visitor.Field("GiftBtn", GiftBtn);
    visitor.Field("statussign", statussign);
    visitor.Field("GiftText", GiftText);
    visitor.Field("GearText", GearText);
    visitor.Field("moreGamesButton", moreGamesButton);
    visitor.Field("GiftGear", GiftGear, FieldRange::AtLeast(0));
    visitor.Field("curValue", curValue);
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
    visitor.Field("moreGamesUrl", moreGamesUrl);
}

// Negative and zero minutes give nothing. 23 minutes make 9.384 and round to 9, below
// `buttonFrom`; 24 make 9.792 and round to 10, the smallest gift that shows the button.
int GiftControl::GiftFor(int64_t minutes) {
    if (minutes <= 0) return 0;
    if (minutes > longAbsence) return longAbsenceGift;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return static_cast<int>(std::nearbyint(static_cast<float>(minutes) * gearPerMinute));
}

// The first gift is counted from the first time the screen opens.
void GiftControl::Awake() {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    const SaveStore::Group group(save);
    if (!save->HasKey(SaveKeys::giftCollect) || save->LoadInt(SaveKeys::giftCollect) == 0)
        save->SaveInt(1, SaveKeys::giftCollect);
    curValue = save->LoadInt(SaveKeys::gear);
    if (GearText) GearText->text = std::to_string(curValue);
    if (!save->HasKey(SaveKeys::timeError)) save->SaveInt(0, SaveKeys::timeError);
    // The year key stands for the whole reference, since SaveReference writes its five parts
    // together. An existing reference must stay, or opening the screen would discard the minutes
    // already gathered.
    if (save->HasKey(SaveKeys::yearNow)) return;
    if (const DeviceClock* clock = DeviceClock::Current()) {
        TakeTime(clock->Now());
        SaveReference(*save, TakenTime());
    }
}

void GiftControl::Start() {
    // Runs after Awake has stored a missing reference, so a first visit normally finds no minutes
    // elapsed and offers no gift.
    CheckDate();
    const AdService* ads = AdService::Current();
    if (statussign) statussign->SetActive(ads == nullptr || !ads->IsRewardedReady());
}

void GiftControl::OnEnable() {
    subs.push_back(MenuButton::OnClick(GiftBtn, [this] { CollectGift(); }));
    subs.push_back(MenuButton::OnClick(moreGamesButton, [this] { MoreGameFc(); }));
    if (AdService* ads = AdService::Current()) {
        subs.push_back(
            ads->onRewardedCompleted.Subscribe([this](const std::string&, const std::string&) { RewardCompleted(); }));
        subs.push_back(
            ads->onRewardedSkipped.Subscribe([this](const std::string&, const std::string&) { RewardSkipped(); }));
    }
}

void GiftControl::OnDisable() { subs.clear(); }

void GiftControl::CheckDate() {
    SaveStore* save = SaveStore::Current();
    const DeviceClock* clock = DeviceClock::Current();
    // With no save, clock or reference the method leaves before ShowGift, and the gift fields keep
    // the values they had.
    if (save == nullptr || clock == nullptr || !save->HasKey(SaveKeys::yearNow)) return;
    const LocalDateTime reference = LoadReference(*save);
    TakeTime(clock->Now());
    // Both times become plain minute counts first, so the difference holds across the end of a
    // day, month or year.
    const int64_t elapsed = TakenTime().MinutesSinceEpoch() - reference.MinutesSinceEpoch();
    if (elapsed < 0) {
        // The flag stays at 1 once set, which limits the event to one per save however often the
        // clock is found behind.
        if (save->LoadInt(SaveKeys::timeError) != 1) {
            save->SaveInt(1, SaveKeys::timeError);
            AnalyticsEvent::Log("TimeHack");
        }
        GiftGear = 0;
    } else {
        GiftGear = static_cast<float>(GiftFor(elapsed));
    }
    ShowGift();
}

void GiftControl::ShowGift() {
    if (GiftText) GiftText->text = std::to_string(static_cast<int>(GiftGear));
    if (GiftBtn) GiftBtn->SetActive(GiftGear >= buttonFrom);
}

void GiftControl::CollectGift() {
    AdService* ads = AdService::Current();
    if (ads == nullptr) return;
    // When no video is ready this press only asks for one; the player has to press again to watch
    // it.
    if (ads->IsRewardedReady())
        ads->ShowRewarded();
    else
        ads->LoadRewarded();
}

void GiftControl::CanselLocal() {
    if (SaveStore* save = SaveStore::Current()) save->SaveInt(1, SaveKeys::giftCollect);
}

void GiftControl::MoreGameFc() { Application::OpenURL(moreGamesUrl); }

// Every completed rewarded advertisement pays while the screen is open, whoever started it; the gift of this
// visit is paid once, so a second one pays nothing for the same minutes.
void GiftControl::RewardCompleted() {
    AnalyticsEvent::Log("GetdailyDiamond");
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    // The sum starts from the saved balance and not from `curValue`, which may be halfway through
    // a count. It stops at the integer limit instead of wrapping.
    const int total = SaturatingAdd(save->LoadInt(SaveKeys::gear), static_cast<int>(GiftGear));
    {
        // The new balance and the new reference belong in one commit: the balance alone on disk
        // would let the same minutes be paid again.
        const SaveStore::Group group(save);
        save->SaveInt(1, SaveKeys::giftCollect);
        save->SaveInt(total, SaveKeys::gear);
        // A clock behind the reference leaves it where it is: the minutes up to it were paid already.
        if (TakenTime().MinutesSinceEpoch() > LoadReference(*save).MinutesSinceEpoch())
            SaveReference(*save, TakenTime());
    }
    // An earlier count must stop first, or two routines would write `curValue` in turn. The new
    // one continues from the number on display.
    StopRoutine(counting);
    counting = StartRoutine(CountTo(total));
    GiftGear = 0;
    ShowGift();
}

void GiftControl::RewardSkipped() {
    if (AdService* ads = AdService::Current()) ads->LoadRewarded();
}

// Interpolates by elapsed time: from 100 to 150 over 2 seconds, the text reads 112 after half a
// second (112.5, cut down). A duration of 0 skips the loop, so nothing is divided by zero.
Routine GiftControl::CountTo(int target) {
    const int start = curValue;
    for (float timer = 0; timer < duration; timer += Time::DeltaTime()) {
        const float shown = static_cast<float>(start) + (static_cast<float>(target) - start) * (timer / duration);
        curValue = static_cast<int>(shown);
        if (GearText) GearText->text = std::to_string(curValue);
        co_await NextFrame();
    }
    // The loop ends short of the target, and a float cannot hold every large integer, so the exact
    // value is set here.
    curValue = target;
    if (GearText) GearText->text = std::to_string(target);
}

// This is the time of the last check, not the present, so minutes spent on the screen count
// towards the next gift.
LocalDateTime GiftControl::TakenTime() const { return {_NowYear, _Nowmonth, _Nowday, _NowHour, _Nowminute}; }

void GiftControl::TakeTime(const LocalDateTime& now) {
    _NowYear = now.year;
    _Nowmonth = now.month;
    _Nowday = now.day;
    _NowHour = now.hour;
    _Nowminute = now.minute;
}

LocalDateTime GiftControl::LoadReference(const SaveStore& save) {
    return {save.LoadInt(SaveKeys::yearNow), save.LoadInt(SaveKeys::monthNow), save.LoadInt(SaveKeys::dayNow),
            save.LoadInt(SaveKeys::hourNow), save.LoadInt(SaveKeys::minuteNow)};
}

void GiftControl::SaveReference(SaveStore& save, const LocalDateTime& time) {
    // The group keeps the parts of one date together; a year from one visit with a month from
    // another would give a false elapsed time.
    const SaveStore::Group group(&save);
    save.SaveInt(time.year, SaveKeys::yearNow);
    save.SaveInt(time.month, SaveKeys::monthNow);
    save.SaveInt(time.day, SaveKeys::dayNow);
    save.SaveInt(time.hour, SaveKeys::hourNow);
    save.SaveInt(time.minute, SaveKeys::minuteNow);
}

}  // namespace citadel
