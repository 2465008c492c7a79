#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class ParticleSystem;
class Text;

// The lucky spin machine: while the device is online every spin is free, lasts 3.9 seconds of game time and pays
// 2, 5, 10 or 50 Gear at fixed odds. Every prize also goes into a bonus pool of at most 500, which a watched
// rewarded advertisement pays out. Every fourth spin of a visit shows an interstitial unless advertisements were
// removed; a video button pays a flat 100 Gear once they are.
class MachineScript : public Component {
    CITADEL_COMPONENT(MachineScript)
public:
    static constexpr float spinSeconds = 3.9f;
    static constexpr int poolCap = 500;
    static constexpr int spinsPerInterstitial = 4;
    static constexpr int videoGear = 100;  // the video button's pay once advertisements are removed
    static constexpr int spinsBeforeVideo = 20;
    static constexpr float videoCheckSeconds = 60;
    static constexpr const char* removeAdsProduct = "remove_ads";
    static constexpr const char* gearPackProduct = "xl_pack";
    static constexpr const char* spinSound = "spin";
    static constexpr const char* coinSound = "Coin";
    static constexpr const char* onlineText = "Internet Ready! Free Spin Ready!!";
    static constexpr const char* offlineText = "Opps! Please check internet connection & get free Gear!";

    // One row of the prize table: draws up to `lastDraw` (of 0 to 999) pay `gear`.
    struct Prize {
        int lastDraw;
        int gear;
        const char* label;
        const char* logLine;
    };
    static const Prize& PrizeFor(int draw);

    float _SpinTime = spinSeconds;  // seconds left of the running spin
    bool SpinStart = false;
    int SpinAds = 0;  // spins since the last interstitial request, this visit
    int KetQua = 0;   // the last draw
    int _Candy = 0;   // the balance last shown
    int addDiamond = 0;
    std::string AddDiamonString = "addDiamon";
    bool internetStatus = true;
    Ref<GameObject> Diamond1;
    Ref<Text> Diamontxt;
    Ref<Text> TextGear;
    Ref<Text> AddDiamondtxt;
    Ref<Text> CheckInternet;
    Ref<ParticleSystem> particleSpin;
    Ref<ParticleSystem> _ParCoin;
    Ref<GameObject> VideoAdsBtn;
    Ref<GameObject> CheckReadyReward;
    Ref<GameObject> spinButton;
    Ref<GameObject> collectButton;
    Ref<GameObject> removeAdsButton;
    Ref<GameObject> buyButton;
    Ref<GameObject> escapeButton;

    void Fields(FieldVisitor& visitor) override;

    void SpinBtn();
    void ClickGetAddCoin();
    void showRewardAds();
    // Buy through the store; what a purchase grants is the purchase listener's (IAPListener) to apply.
    void PopupIapRemoveAds();
    void BuyIap();
    void EscapeBtn();
    // A purchase went through: the balance shown is read again.
    void PurchaseDoneFc();

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CheckOnline();
    void FinishSpin();
    void PayPrize(const Prize& prize);
    void AddToPool(int gear);
    void UpdateVideoButton();
    Routine KeepVideoButtonUpdated();
    void RequestInterstitial();
    void RewardCompleted();
    static void PlaySound(const char* name);
    void ShowGear(int gear);
    void ShowPool();

    std::vector<Subscription> subs;
};

}  // namespace citadel
