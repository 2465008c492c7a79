#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// The one advertisement controller the screens load and show interstitials through. It is made by the main menu
// and outlives every scene change; a second one (the menu opened again) removes itself.
class adsControl : public Component {
    CITADEL_COMPONENT(adsControl)
public:
    // Claimed by the first controller: the one kept across scenes.
    static inline SceneSingleton<adsControl> instance;

    void loadFullAds();
    // Shows only when one is ready.
    void showFullAds();
    void showRewardAds();
    void showrewardAds() { showRewardAds(); }
    // The result screen asks for a rewarded advertisement here; the service keeps one loaded itself.
    void loadRewardAds() {}

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace citadel
