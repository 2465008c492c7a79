#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "app/BattleBot.h"

namespace citadel {

class BuildManager;
class UnitTower;

// A greedy player: while it can pay, it builds the cheapest attacking tower on the free tile from which that
// tower reaches the longest stretch of path (a dearer tower when the cheapest reaches no path from any free tile),
// and once no such build is possible it upgrades whichever tower is cheapest to upgrade; what that leaves over buys
// the cheapest perk on offer. Build tiles are chosen the way a player clicks them: through the main camera's view
// of the scene. The atom bomb (ability 0) goes off over the densest group of creeps whenever it is ready and paid.
class BotBasic : public BattleBot {
    CITADEL_COMPONENT(BotBasic)
public:
    static constexpr const char* noCameraText = "BotBasic: the scene has no camera to point at build tiles";

protected:
    void Spend() override;

private:
    bool BuildCheapest(BuildManager& manager);
    bool UpgradeCheapest();
    static void BuyCheapestPerk();
    static void FireAtomBomb();
    // Where a blast of `radius` reaches the most live creeps: at one of them. Empty without creeps.
    static std::optional<glm::vec3> DensestCreepGroup(float radius);
    // The buildable towers of the attacking kinds that the player can pay, cheapest first (by total price).
    static std::vector<const UnitTower*> AffordableShooters(const BuildManager& manager);
    // Centres of the top faces of the build platforms' tiles from which a tower of `range` reaches a path, those
    // that reach the longest stretch of path first.
    static std::vector<glm::vec3> TilesByReach(const BuildManager& manager, float range);

    bool warnedNoCamera = false;
};

}  // namespace citadel
