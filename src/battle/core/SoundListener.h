#pragma once

#include <string>
#include <vector>

#include "platform/AudioController.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/engine/Subscription.h"

namespace citadel {

// Plays one clip through the current audio controller for each battle event a player should hear. A clip left
// empty keeps its event silent. The defaults name the clips the game synthesizes at start-up. When the battle ends
// the music lets go, so that the won or lost clip is heard alone.
class SoundListener : public Component {
    CITADEL_COMPONENT(SoundListener)
public:
    std::string gameWonSound = "GameWon";
    std::string gameLostSound = "GameLost";
    std::string lostLifeSound = "LostLife";
    std::string newWaveSound = "NewWave";
    std::string waveClearedSound = "WaveCleared";
    std::string creepReachDestinationSound = "CreepReachDestination";
    std::string towerDestroyedSound = "TowerDestroyed";
    std::string towerConstructingSound = "TowerConstructing";
    std::string towerConstructedSound = "TowerConstructed";
    std::string towerUpgradedSound = "TowerUpgraded";
    std::string towerSoldSound = "TowerSold";
    std::string abilityActivatedSound = "AbilityActivated";
    std::string energyFullSound = "EnergyFull";
    std::string fpsModeSound = "FpsMode";
    std::string fpsReloadSound = "FpsReload";
    std::string fpsSwitchWeaponSound = "FpsSwitchWeapon";
    std::string fpsShootSound = "FpsShoot";
    std::string perkPurchasedSound = "PerkPurchased";

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Subscribes a handler that ignores the payload and plays `clip`, read when the event is raised.
    template <class... Args>
    void PlayOn(EventList<Args...>& event, const std::string& clip) {
        subscriptions.push_back(event.Subscribe([&clip](Args...) { AudioController::PlayCurrent(clip); }));
    }
    void OnLife(int value) const;
    void OnGameOver(bool playerWon) const;

    std::vector<Subscription> subscriptions;
};

}  // namespace citadel
