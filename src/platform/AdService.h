#pragma once

#include <string>

#include "platform/PlatformService.h"
#include "platform/engine/EventList.h"

namespace citadel {

// Full-screen advertisements: interstitials the game shows at fixed points and rewarded ones the player chooses to
// watch. A shown advertisement is used up; the next one must be loaded. The rewarded events carry the ad network
// and the placement and arrive on the main loop; every subscriber hears every advertisement.
class AdService : public PlatformService<AdService> {
public:
    virtual ~AdService() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Does nothing when none is ready.
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;

    EventList<std::string, std::string> onRewardedCompleted;  // network, placement
    EventList<std::string, std::string> onRewardedSkipped;
};

}  // namespace citadel
