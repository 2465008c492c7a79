#pragma once

#include <cstdint>

#include "platform/AdService.h"
#include "platform/engine/Ref.h"

namespace citadel {

class AdPanel;

// How advertisements end when no person watches them (headless runs): watched to the end, closed at once, or never
// available. In a window `Watch` leaves the choice to the player.
enum class _AdOutcome : int32_t { Watch = 0, Skip = 1, Unavailable = 2 };

// Advertisements on this machine: a full-screen panel with a countdown (AdPanel), always loaded at once unless
// advertisements are unavailable. The network and placement of the events are "local" and the kind shown.
class LocalAdService final : public AdService {
public:
    static constexpr const char* networkName = "local";
    static constexpr int rewardedSeconds = 5;
    static constexpr int interstitialSeconds = 3;

    explicit LocalAdService(_AdOutcome outcome) : outcome(outcome) {}

    void Initialize() override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    void LoadInterstitial() override { interstitialLoaded = outcome != _AdOutcome::Unavailable; }
    bool IsInterstitialReady() const override { return interstitialLoaded && !Showing(); }
    void ShowInterstitial() override;
    void LoadRewarded() override { rewardedLoaded = outcome != _AdOutcome::Unavailable; }
    bool IsRewardedReady() const override { return rewardedLoaded && !Showing(); }
    void ShowRewarded() override;

    bool Showing() const { return static_cast<bool>(panel); }
    // Closes the panel on screen, as its close button does; nothing when none shows.
    void ClosePanel();

private:
    AdPanel* OpenPanel(const char* title, int seconds);
    void RewardedClosed(bool completed);

    _AdOutcome outcome;
    bool initialized = false;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    Ref<AdPanel> panel;
};

}  // namespace citadel
