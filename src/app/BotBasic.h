#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "app/BattleBot.h"

namespace citadel {

class BuildManager;
class UnitTower;

// A greedy player: while it can pay, it builds the cheapest attacking tower on the free tile from which that
// tower reaches the longest stretch of path (a dearer tower when the cheapest reaches no path from any free tile),
// and once no such build is possible it upgrades whichever tower is cheapest to upgrade. Build tiles are chosen the way
// a player clicks them: through the main camera's view of the scene.
class BotBasic : public BattleBot {
    CITADEL_COMPONENT(BotBasic)
public:
    static constexpr const char* noCameraText = "BotBasic: the scene has no camera to point at build tiles";

protected:
    void Spend() override;

private:
    bool BuildCheapest(BuildManager& manager);
    bool UpgradeCheapest();
    // The buildable towers of the attacking kinds that the player can pay, cheapest first (by total price).
    static std::vector<const UnitTower*> AffordableShooters(const BuildManager& manager);
    // Centres of the top faces of the build platforms' tiles from which a tower of `range` reaches a path, those
    // that reach the longest stretch of path first.
    static std::vector<glm::vec3> TilesByReach(const BuildManager& manager, float range);

    bool warnedNoCamera = false;
};

}  // namespace citadel
