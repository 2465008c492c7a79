#pragma once

#include "platform/engine/Subscription.h"

namespace citadel {

// What happened in a battle, counted from the hub's events for as long as the tally lives. The hub outlives
// scenes, so a tally made before a scene's first frame sees the whole battle.
class BattleTally {
public:
    BattleTally();
    BattleTally(const BattleTally&) = delete;
    BattleTally& operator=(const BattleTally&) = delete;

    int wave = 0;  // the latest wave started, 1-based; 0 before the first
    int creepsKilled = 0;
    int creepsArrived = 0;
    int towersBuilt = 0;     // finished constructions; upgrades are not counted
    int resourcesSpent = 0;  // every decrease of every resource, summed
    int abilitiesUsed = 0;
    int perksPurchased = 0;  // each purchase of a repeatable perk counted

private:
    Subscription newWaveSub;
    Subscription creepDestroyedSub;
    Subscription creepDestinationSub;
    Subscription towerConstructedSub;
    Subscription resourceSub;
    Subscription abilitySub;
    Subscription perkSub;
};

}  // namespace citadel
