#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DeviceClock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class SaveStore;
class Text;

// The daily gift screen: Gear that grows with the minutes since the last collected gift, paid to a player who
// watches a rewarded advertisement to its end, with the balance counting up to its new value.
//
// The gift is counted from a reference time kept in the save store, the moment of the last collected gift; the
// reference only ever moves forward and each visit pays at most once, so no minute of the device's clock is
// paid twice, whether the player turns the clock back, forward and back again, or watches a second video.
// A clock behind the reference pays nothing until it passes the reference again, and is recorded under
// "TimeError" and reported as "TimeHack" the first time it is seen.
class GiftControl : public Component {
    CITADEL_COMPONENT(GiftControl)
public:
    static constexpr int buttonFrom = 10;          // Gear: a smaller gift is not offered
    static constexpr int64_t longAbsence = 12000;  // minutes: past this the gift is a flat amount
    static constexpr int longAbsenceGift = 2500;
    static constexpr float gearPerMinute = 0.408f;

    // The local time taken by the last check.
    int _NowYear = 0;
    int _Nowmonth = 0;
    int _Nowday = 0;
    int _NowHour = 0;
    int _Nowminute = 0;
    Ref<GameObject> GiftBtn;     // the collect button
    Ref<GameObject> statussign;  // shown while no rewarded advertisement is ready
    Ref<Text> GiftText;
    Ref<Text> GearText;
    Ref<GameObject> moreGamesButton;
    float GiftGear = 0;  // a whole number
    int curValue = 0;    // the balance `GearText` shows
    float duration = 2;  // seconds of the counter animation
    std::string moreGamesUrl = "market://search?q=pub:Citadel+Games";

    void Fields(FieldVisitor& visitor) override;

    // The gift for `minutes` away: 0.408 Gear a minute (single precision, halves to even), a flat 2500 beyond
    // 12000 minutes.
    static int GiftFor(int64_t minutes);

    void CheckDate();
    // The collect button: shows a rewarded advertisement when one is ready, else asks for one. Pays nothing.
    void CollectGift();
    void CanselLocal();
    void MoreGameFc();
    // Counts `GearText` from the displayed balance up to `target` over `duration` seconds.
    Routine CountTo(int target);

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void RewardCompleted();
    void RewardSkipped();
    LocalDateTime TakenTime() const;
    void TakeTime(const LocalDateTime& now);
    static LocalDateTime LoadReference(const SaveStore& save);
    static void SaveReference(SaveStore& save, const LocalDateTime& time);
    void ShowGift();

    std::vector<Subscription> subs;
    RoutineId counting = 0;
};

}  // namespace citadel
