/*
 * Runs a prize machine: a press starts a timed spin, Update counts it down, and FinishSpin draws a
 * number that PrizeFor turns into Gear. PayPrize adds the prize to the saved balance and the same
 * amount to a capped bonus pool, `addDiamond`, which a completed rewarded video pays out and
 * empties. `SpinStart` is the state that holds a spin together: SpinBtn sets it, Update acts only
 * while it is set, and FinishSpin clears it. A separate routine keeps the video button in step
 * with the save and the advertisement service.
 */
#include "progression/MachineScript.h"

#include <algorithm>
#include <array>

#include <spdlog/spdlog.h>

#include "battle/core/SaturatingInt.h"
#include "platform/AdService.h"
#include "platform/AudioController.h"
#include "platform/LevelProfile.h"
#include "platform/OnlineCheck.h"
#include "platform/PurchaseKit.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"
#include "services/AnalyticsEvent.h"
#include "services/adsControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(MachineScript);

namespace {

// 30.1 %, 40 %, 27 % and 2.9 % of the thousand draws.
constexpr std::array<MachineScript::Prize, 4> prizes = {{
    {300, 2, "x2", "Add 2 Geary"},
    {700, 5, "x5", "Add 5 Gear"},
    {970, 10, "x10", "Add 10 Gear"},
    {999, 50, "x50", "Add 50 Gear"},
}};
constexpr int drawCount = 1000;
constexpr const char* mainMenu = "Start";

}  // namespace

void MachineScript::Fields(FieldVisitor& visitor) {
    visitor.Field("_SpinTime", _SpinTime, FieldRange::AtLeast(0));
    visitor.Field("SpinStart", SpinStart);
    visitor.Field("SpinAds", SpinAds, FieldRange::AtLeast(0));
    visitor.Field("KetQua", KetQua);
    visitor.Field("_Candy", _Candy);
    visitor.Field("addDiamond", addDiamond, FieldRange::Between(0, poolCap));
    visitor.Field("AddDiamonString", AddDiamonString);
    visitor.Field("internetStatus", internetStatus);
    visitor.Field("Diamond1", Diamond1);
    visitor.Field("Diamontxt", Diamontxt);
    visitor.Field("TextGear", TextGear);
    visitor.Field("AddDiamondtxt", AddDiamondtxt);
    visitor.Field("CheckInternet", CheckInternet);
    visitor.Field("particleSpin", particleSpin);
    visitor.Field("_ParCoin", _ParCoin);
    visitor.Field("VideoAdsBtn", VideoAdsBtn);
    visitor.Field("CheckReadyReward", CheckReadyReward);
    visitor.Field("spinButton", spinButton);
    visitor.Field("collectButton", collectButton);
    visitor.Field("removeAdsButton", removeAdsButton);
    visitor.Field("buyButton", buyButton);
    visitor.Field("escapeButton", escapeButton);
}

// The table must stay in rising order, as the first entry whose `lastDraw` is not below the draw
// wins. The bound is inclusive: 300 still gives 2 Gear and 301 gives 5; 970 gives 10 and 971 gives
// 50. The last entry also catches any draw beyond the table.
const MachineScript::Prize& MachineScript::PrizeFor(int draw) {
    for (const Prize& prize : prizes)
        if (draw <= prize.lastDraw) return prize;
    return prizes.back();
}

void MachineScript::Awake() {
    CheckOnline();
    if (SaveStore* save = SaveStore::Current()) {
        // `AddDiamonString` holds the save key of the pool, so a bonus not yet paid out carries
        // over from one visit to the next.
        if (save->HasKey(AddDiamonString))
            addDiamond = save->LoadInt(AddDiamonString);
        else
            save->SaveInt(0, AddDiamonString);
    }
    ShowPool();
}

void MachineScript::Start() {
    if (const LevelProfile* levels = LevelProfile::Current())
        AnalyticsEvent::Screen(levels->CurrentLevelName(), "FreeDiamond");
    const AdService* ads = AdService::Current();
    if (CheckReadyReward) CheckReadyReward->SetActive(ads == nullptr || !ads->IsRewardedReady());
    if (Diamond1) Diamond1->SetActive(false);
    if (Diamontxt) Diamontxt->text = " ";
    if (SaveStore* save = SaveStore::Current()) {
        const SaveStore::Group group(save);
        if (!save->HasKey(SaveKeys::spineTime)) save->SaveInt(0, SaveKeys::spineTime);
        if (!save->HasKey(SaveKeys::adsRewardCount)) save->SaveInt(0, SaveKeys::adsRewardCount);
        if (save->HasKey(SaveKeys::gear)) ShowGear(save->LoadInt(SaveKeys::gear));
    }
    // Hidden first because UpdateVideoButton leaves the button as it is when the player has too
    // few spins. With advertisements removed the call below is skipped, and the button appears at
    // the routine's first check.
    if (VideoAdsBtn) VideoAdsBtn->SetActive(false);
    if (const SaveStore* save = SaveStore::Current();
        save != nullptr && save->HasKey(SaveKeys::ads) && save->LoadInt(SaveKeys::ads) != 1)
        UpdateVideoButton();
    StartRoutine(KeepVideoButtonUpdated());
}

void MachineScript::OnEnable() {
    subs.push_back(MenuButton::OnClick(spinButton, [this] { SpinBtn(); }));
    subs.push_back(MenuButton::OnClick(collectButton, [this] { ClickGetAddCoin(); }));
    subs.push_back(MenuButton::OnClick(VideoAdsBtn, [this] { showRewardAds(); }));
    subs.push_back(MenuButton::OnClick(escapeButton, [this] { EscapeBtn(); }));
    subs.push_back(MenuButton::OnClick(removeAdsButton, [this] { PopupIapRemoveAds(); }));
    subs.push_back(MenuButton::OnClick(buyButton, [this] { BuyIap(); }));
    if (PurchaseKit* kit = PurchaseKit::Current())
        subs.push_back(kit->onPurchaseSucceeded.Subscribe([this](const StoreTransaction&) { PurchaseDoneFc(); }));
    if (AdService* ads = AdService::Current()) {
        subs.push_back(
            ads->onRewardedCompleted.Subscribe([this](const std::string&, const std::string&) { RewardCompleted(); }));
        subs.push_back(ads->onRewardedSkipped.Subscribe([](const std::string&, const std::string&) {
            if (AdService* service = AdService::Current()) service->LoadRewarded();
        }));
    }
}

void MachineScript::OnDisable() { subs.clear(); }

void MachineScript::CheckOnline() {
    const OnlineCheck* check = OnlineCheck::Current();
    // A missing OnlineCheck counts as offline, which also keeps SpinBtn from starting a spin.
    internetStatus = check != nullptr && check->IsOnline();
    if (CheckInternet) CheckInternet->text = internetStatus ? onlineText : offlineText;
}

// A press during a running spin is no spin: it neither restarts the reels nor counts towards the interstitial.
void MachineScript::SpinBtn() {
    // Asked again at each press, since the connection may have changed since the screen opened.
    CheckOnline();
    if (!internetStatus || SpinStart) return;
    if (Diamond1) Diamond1->SetActive(false);
    PlaySound(spinSound);
    // Only accepted spins reach this counter. It returns to 0 on reaching the limit, so the next
    // interstitial is again `spinsPerInterstitial` spins away.
    if (++SpinAds >= spinsPerInterstitial) {
        SpinAds = 0;
        RequestInterstitial();
    }
    if (ParticleSystem* particles = particleSpin.Get()) {
        particles->GetGameObject().SetActive(true);
        particles->Play();
    }
    SpinStart = true;
}

void MachineScript::Update() {
    if (!SpinStart) return;
    // Counts down in frame time while a spin runs; the spin ends in the first frame that takes it
    // below zero.
    _SpinTime -= Time::DeltaTime();
    if (_SpinTime < 0) FinishSpin();
}

void MachineScript::FinishSpin() {
    SpinStart = false;
    // Refilled for the next spin. The first spin of a visit uses the value the field already had,
    // and later ones use `spinSeconds`.
    _SpinTime = spinSeconds;
    PlaySound(coinSound);
    SaveStore* save = SaveStore::Current();
    if (save != nullptr) {
        // Saturating keeps a huge count at its limit; a wrap to a negative number would drop the
        // player below `spinsBeforeVideo`.
        const int spins = SaturatingAdd(save->LoadInt(SaveKeys::spineTime), 1);
        save->SaveInt(spins, SaveKeys::spineTime);
        AnalyticsEvent::Log("Spin", "spinNum", spins);
    }
    // The result is drawn only now, when the spin is over, so nothing shown during the spin
    // depends on it.
    KetQua = Random::Range(0, drawCount);
    if (Diamond1) Diamond1->SetActive(true);
    // The coin effect's object is activated here, before PayPrize plays it.
    if (ParticleSystem* coins = _ParCoin.Get()) coins->GetGameObject().SetActive(true);
    if (ParticleSystem* particles = particleSpin.Get()) particles->Stop();
    PayPrize(PrizeFor(KetQua));
}

void MachineScript::PayPrize(const Prize& prize) {
    if (ParticleSystem* coins = _ParCoin.Get()) coins->Play();
    SaveStore* save = SaveStore::Current();
    // Without a saved balance the coins still play, but neither the balance nor the pool grows.
    if (save == nullptr || !save->HasKey(SaveKeys::gear)) return;
    if (Diamontxt) Diamontxt->text = prize.label;
    // Balance and pool are saved as one commit, with AddToPool writing inside this group. A draw
    // of 800 gives 10: a balance of 100 becomes 110 and a pool of 25 becomes 35, if the cap
    // allows.
    const SaveStore::Group group(save);
    save->SaveInt(SaturatingAdd(save->LoadInt(SaveKeys::gear), prize.gear), SaveKeys::gear);
    ShowGear(save->LoadInt(SaveKeys::gear));
    AddToPool(prize.gear);
    spdlog::info("{}", prize.logLine);
}

void MachineScript::AddToPool(int gear) {
    // The cap limits only the pool, not the prize just paid: 3 below the cap, a prize of 10 adds 3
    // here. The sum saturates before the comparison, so it cannot overflow.
    addDiamond = std::min(SaturatingAdd(addDiamond, gear), poolCap);
    if (SaveStore* save = SaveStore::Current()) save->SaveInt(addDiamond, AddDiamonString);
    ShowPool();
}

// Once advertisements are removed the button pays without one; before that it is offered only to players who
// spun twenty times, and only while a video is ready.
void MachineScript::UpdateVideoButton() {
    const SaveStore* save = SaveStore::Current();
    if (save == nullptr || !save->HasKey(SaveKeys::ads) || !VideoAdsBtn) return;
    const int ads = save->LoadInt(SaveKeys::ads);
    if (ads == 1) {
        VideoAdsBtn->SetActive(true);
    } else if (ads == 0 && save->LoadInt(SaveKeys::spineTime) >= spinsBeforeVideo) {
        const AdService* service = AdService::Current();
        VideoAdsBtn->SetActive(service != nullptr && service->IsRewardedReady());
    }
}

Routine MachineScript::KeepVideoButtonUpdated() {
    for (;;) {
        // This wait is what hands control back to the engine; without it the loop would never let
        // a frame finish.
        co_await Seconds(videoCheckSeconds);
        UpdateVideoButton();
    }
}

void MachineScript::RequestInterstitial() {
    const SaveStore* save = SaveStore::Current();
    if (save == nullptr || !save->HasKey(SaveKeys::ads)) return;
    const int ads = save->LoadInt(SaveKeys::ads);
    if (ads == 1)
        spdlog::info("Ads have removed");
    else if (ads == 0 && adsControl::instance)
        adsControl::instance->showFullAds();
}

void MachineScript::ClickGetAddCoin() {
    AdService* ads = AdService::Current();
    // An empty pool is refused here, as the video would have nothing to pay. The payment waits for
    // RewardCompleted.
    if (ads == nullptr || !ads->IsRewardedReady() || addDiamond <= 0) return;
    AnalyticsEvent::Log("GetFreeBonus");
    ads->ShowRewarded();
}

void MachineScript::showRewardAds() {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr || !save->HasKey(SaveKeys::ads)) return;
    const int ads = save->LoadInt(SaveKeys::ads);
    // With advertisements removed the press pays `videoGear` at once. Hiding the button then holds
    // back the next payment until KeepVideoButtonUpdated shows it again.
    if (ads == 1) {
        if (save->HasKey(SaveKeys::gear)) {
            save->SaveInt(SaturatingAdd(save->LoadInt(SaveKeys::gear), videoGear), SaveKeys::gear);
            ShowGear(save->LoadInt(SaveKeys::gear));
        }
        if (VideoAdsBtn) VideoAdsBtn->SetActive(false);
    } else if (ads == 0) {
        // Only starts the video; the Gear comes through RewardCompleted, as it does for the
        // collect button.
        if (AdService* service = AdService::Current(); service != nullptr && service->IsRewardedReady())
            service->ShowRewarded();
    }
}

// Every completed video pays the pool while the machine is open, whichever button started it.
void MachineScript::RewardCompleted() {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    // Paying the pool and emptying it must reach the disk together, or a game ended in between
    // would pay the same pool again on the next visit.
    const SaveStore::Group group(save);
    save->SaveInt(SaturatingAdd(save->LoadInt(SaveKeys::gear), addDiamond), SaveKeys::gear);
    ShowGear(save->LoadInt(SaveKeys::gear));
    addDiamond = 0;
    save->SaveInt(0, AddDiamonString);
    ShowPool();
}

void MachineScript::PopupIapRemoveAds() {
    if (PurchaseKit* kit = PurchaseKit::Current()) kit->PurchaseProduct(removeAdsProduct);
}

void MachineScript::BuyIap() {
    if (PurchaseKit* kit = PurchaseKit::Current()) kit->PurchaseProduct(gearPackProduct);
}

// Adds nothing itself; it only shows the balance as saved at the time of the event.
void MachineScript::PurchaseDoneFc() {
    if (const SaveStore* save = SaveStore::Current(); save != nullptr && save->HasKey(SaveKeys::gear))
        ShowGear(save->LoadInt(SaveKeys::gear));
}

void MachineScript::EscapeBtn() {
    if (LevelProfile* levels = LevelProfile::Current()) levels->LoadLevel(mainMenu);
}

void MachineScript::PlaySound(const char* name) {
    if (!AudioController::PlayCurrent(name)) spdlog::info("noaudio");
}

void MachineScript::ShowGear(int gear) {
    // `_Candy` mirrors the number on display, while payments are worked out from the saved
    // balance.
    _Candy = gear;
    if (TextGear) TextGear->text = std::to_string(gear);
}

void MachineScript::ShowPool() {
    if (AddDiamondtxt) AddDiamondtxt->text = std::to_string(addDiamond);
}

}  // namespace citadel
