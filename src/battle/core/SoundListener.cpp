/*
 * Turns battle events into sounds. Enabling the component subscribes a handler to each event
 * listed in `OnEnable` and keeps the subscriptions in one list; disabling empties that list. Most
 * handlers ignore what the event carries and play one fixed clip, while life changes and the end
 * of the game go through methods of their own, because there the payload decides what is heard.
 */
#include "battle/core/SoundListener.h"

#include "battle/core/Citadel.h"
#include "platform/AudioController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SoundListener);

void SoundListener::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("gameWonSound", gameWonSound);
    visitor.Field("gameLostSound", gameLostSound);
    visitor.Field("lostLifeSound", lostLifeSound);
    visitor.Field("newWaveSound", newWaveSound);
    visitor.Field("waveClearedSound", waveClearedSound);
    visitor.Field("creepReachDestinationSound", creepReachDestinationSound);
    visitor.Field("towerDestroyedSound", towerDestroyedSound);
    visitor.Field("towerConstructingSound", towerConstructingSound);
    visitor.Field("towerConstructedSound", towerConstructedSound);
    visitor.Field("towerUpgradedSound", towerUpgradedSound);
    visitor.Field("towerSoldSound", towerSoldSound);
    visitor.Field("abilityActivatedSound", abilityActivatedSound);
    visitor.Field("energyFullSound", energyFullSound);
    visitor.Field("fpsModeSound", fpsModeSound);
    visitor.Field("fpsReloadSound", fpsReloadSound);
    visitor.Field("fpsSwitchWeaponSound", fpsSwitchWeaponSound);
    visitor.Field("fpsShootSound", fpsShootSound);
    visitor.Field("perkPurchasedSound", perkPurchasedSound);
}

// The handlers hold `this` or a reference to one of its strings, so no subscription may outlive
// the component, and a clip changed while it is enabled is heard from the next event on.
void SoundListener::OnEnable() {
    subscriptions.push_back(Citadel::onGameOverE.Subscribe([this](bool playerWon) { OnGameOver(playerWon); }));
    subscriptions.push_back(Citadel::onLifeE.Subscribe([this](int value) { OnLife(value); }));
    PlayOn(Citadel::onNewWaveE, newWaveSound);
    PlayOn(Citadel::onWaveClearedE, waveClearedSound);
    PlayOn(Citadel::onCreepDestinationE, creepReachDestinationSound);
    PlayOn(Citadel::onTowerDestroyedE, towerDestroyedSound);
    PlayOn(Citadel::onTowerConstructingE, towerConstructingSound);
    PlayOn(Citadel::onTowerConstructedE, towerConstructedSound);
    PlayOn(Citadel::onTowerUpgradedE, towerUpgradedSound);
    PlayOn(Citadel::onTowerSoldE, towerSoldSound);
    PlayOn(Citadel::onAbilityActivatedE, abilityActivatedSound);
    PlayOn(Citadel::onEnergyFullE, energyFullSound);
    PlayOn(Citadel::onFPSModeE, fpsModeSound);
    PlayOn(Citadel::onFPSReloadE, fpsReloadSound);
    PlayOn(Citadel::onFPSSwitchWeaponE, fpsSwitchWeaponSound);
    PlayOn(Citadel::onFPSShootE, fpsShootSound);
    PlayOn(Citadel::onPerkPurchasedE, perkPurchasedSound);
}

// If the list were kept, the next `OnEnable` would add a second set of handlers and each clip
// would play twice.
void SoundListener::OnDisable() { subscriptions.clear(); }

void SoundListener::OnLife(int value) const {
    // The sign of the payload decides: -1 plays the clip, while 0 or a gain of 5 stays silent.
    if (value < 0) AudioController::PlayCurrent(lostLifeSound);
}

void SoundListener::OnGameOver(bool playerWon) const {
    AudioController::PlayCurrentMusic("");
    AudioController::PlayCurrent(playerWon ? gameWonSound : gameLostSound);
}

}  // namespace citadel
