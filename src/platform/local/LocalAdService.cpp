#include "platform/local/LocalAdService.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/local/AdPanel.h"

namespace citadel {

void LocalAdService::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    interstitialLoaded = false;
    if (AdPanel* shown = OpenPanel("Advertisement", interstitialSeconds)) {
        shown->Begin("Advertisement", interstitialSeconds, outcome == _AdOutcome::Skip, [](bool) {});
    }
}

void LocalAdService::ShowRewarded() {
    if (!IsRewardedReady()) return;
    rewardedLoaded = false;
    if (AdPanel* shown = OpenPanel("Rewarded advertisement", rewardedSeconds)) {
        shown->Begin("Watch to the end for your reward", rewardedSeconds, outcome == _AdOutcome::Skip,
                     [this](bool completed) { RewardedClosed(completed); });
    }
}

// Without its panel template the advertisement cannot be shown; it is used up all the same, as a failed show is.
AdPanel* LocalAdService::OpenPanel(const char* title, int seconds) {
    GameObject* original = Content::GetTemplate(AdPanel::templateName);
    if (original == nullptr) {
        spdlog::error("Cannot show \"{}\" ({} s): the template {} is missing", title, seconds, AdPanel::templateName);
        return nullptr;
    }
    GameObject& copy = Instantiate(*original);
    Engine::Current().Scenes().DontDestroyOnLoad(copy);
    panel = copy.GetComponent<AdPanel>();
    return panel.Get();
}

// A new rewarded advertisement is loaded at once, as the ad networks do after each show.
void LocalAdService::RewardedClosed(bool completed) {
    LoadRewarded();
    if (completed)
        onRewardedCompleted.Raise(networkName, "rewarded");
    else
        onRewardedSkipped.Raise(networkName, "rewarded");
}

void LocalAdService::ClosePanel() {
    if (AdPanel* shown = panel.Get()) shown->Close();
}

}  // namespace citadel
