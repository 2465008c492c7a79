#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class Text;

// The battle's result screen: stars from the life left, the level marked completed, and Gear paid into the save
// store, three times over after a watched rewarded advertisement. A battle pays once, whichever button or
// advertisement asks again. A loss shows the defeat panel, reports an endless level's wave and may show an
// interstitial a little later.
class MyCanvasControl : public Component {
    CITADEL_COMPONENT(MyCanvasControl)
public:
    static constexpr const char* adsRemovedText = "Ads have removed";
    static constexpr float lossAdDelay = 3.0f;     // game seconds from a loss to its interstitial
    static constexpr float adReloadDelay = 10.0f;  // game seconds from an interstitial to loading the next
    static constexpr int fullLife = 20;

    Ref<GameObject> VicCanvas;
    Ref<GameObject> LoseCanvas;
    Ref<GameObject> PauseCanvas;
    std::vector<Ref<GameObject>> StarList;  // the victory panel's three stars
    Ref<Text> RewardTextx1;
    Ref<Text> RewardTextx3;
    Ref<GameObject> Notconnect;
    Ref<GameObject> EndlessPanel;  // the endless result, shown on a lost endless level
    Ref<GameObject> x1Button;
    Ref<GameObject> x3Button;
    Ref<GameObject> nextButton;                   // the victory panel's next level
    std::vector<Ref<GameObject>> fullAdsButtons;  // buttons that show an interstitial on their way out
    int StarNum = 0;
    int ScoreNum = 0;

    void Fields(FieldVisitor& visitor) override;

    // The Gear base of a campaign level; 0 for any other name.
    static int GearBase(const std::string& levelName);
    void GetGear(const std::string& levelName);

    void OnShow(bool won);
    void OnGameOver(bool won);
    void ClickGetx1();
    void ClickGetx3();
    void AddStar(int Score);
    void CheckGearScore(int life);
    void WaveCountFc();
    void ShowLeaderboard();
    void OnviewFullAds();
    // The next-level button: pays the plain reward first, so that going on never costs the player the Gear won.
    void ClickNext();

    // What this battle paid into "Gear"; 0 until a reward button or advertisement paid.
    int GearPaid() const { return gearPaid; }
    bool HasPaid() const { return paid; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void RewardedAdCompletedHandler();
    void RewardedAdSkippedHandler();
    void ShowStars(std::initializer_list<int> shown);
    void ShowRewards();
    void AskForRewardedAd();
    void LeaveForLevelSelect();
    static std::string CurrentLevel();
    Routine LossAdRoutine();
    Routine ReloadAdRoutine();

    bool paid = false;
    int gearPaid = 0;
    // Only an advertisement this screen started pays its reward.
    bool awaitingReward = false;
    std::vector<Subscription> subs;
};

}  // namespace citadel
