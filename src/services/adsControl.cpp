/*
 * Passes the screens' advertisement requests to the current ad service. One claimed instance
 * survives scene changes and preloads both kinds of advertisement at start; without a service
 * every request does nothing.
 */
#include "services/adsControl.h"

#include "platform/AdService.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(adsControl);

void adsControl::Awake() {
    if (!instance.Claim(*this)) {
        Engine::Current().Destroy(GetGameObject());
        return;
    }
    Engine::Current().Scenes().DontDestroyOnLoad(GetGameObject());
}

void adsControl::OnDestroy() { instance.Clear(*this); }

void adsControl::Start() {
    // A controller that lost the claim must not load advertisements a second time.
    if (instance.Get() != this) return;
    loadFullAds();
    if (AdService* ads = AdService::Current()) ads->LoadRewarded();
}

void adsControl::loadFullAds() {
    if (AdService* ads = AdService::Current()) ads->LoadInterstitial();
}

void adsControl::showFullAds() {
    AdService* ads = AdService::Current();
    // When none is ready the request is dropped, not held until one loads.
    if (ads != nullptr && ads->IsInterstitialReady()) ads->ShowInterstitial();
}

void adsControl::showRewardAds() {
    AdService* ads = AdService::Current();
    if (ads != nullptr && ads->IsRewardedReady()) ads->ShowRewarded();
}

}  // namespace citadel
