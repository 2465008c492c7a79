/*
 * Turns hub events into running battle counts. The constructor subscribes one lambda per event,
 * and each writes its counter through `this`, so the tally must stay at the address where it was
 * built.
 */
#include "app/BattleTally.h"

#include <algorithm>
#include <span>
#include <vector>

#include "battle/core/Citadel.h"
#include "battle/core/SaturatingInt.h"

namespace citadel {

BattleTally::BattleTally()
    : newWaveSub(Citadel::onNewWaveE.Subscribe([this](int waveID) { wave = std::max(wave, waveID); })),
      creepDestroyedSub(Citadel::onCreepDestroyedE.Subscribe([this](UnitCreep&) { ++creepsKilled; })),
      creepDestinationSub(Citadel::onCreepDestinationE.Subscribe([this](UnitCreep&) { ++creepsArrived; })),
      towerConstructedSub(Citadel::onTowerConstructedE.Subscribe([this](UnitTower&) { ++towersBuilt; })),
      resourceSub(Citadel::onResourceE.Subscribe([this](std::span<const int> changes) {
          // Gains are skipped and losses negated before adding: changes of -30, 5 and -10 add 40.
          // Plain negation of the lowest int would overflow.
          for (int change : changes)
              if (change < 0) resourcesSpent = SaturatingAdd(resourcesSpent, SaturatingNegate(change));
      })),
      abilitySub(Citadel::onAbilityActivatedE.Subscribe([this](Ability&) { ++abilitiesUsed; })),
      perkSub(Citadel::onPerkPurchasedE.Subscribe([this](Perk&) { ++perksPurchased; })) {}

}  // namespace citadel
