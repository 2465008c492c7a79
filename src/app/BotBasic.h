#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "app/BattleBot.h"
#include "battle/field/BuildInfo.h"

namespace citadel {

class BuildManager;
class PathTD;
class UnitCreep;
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
    struct Priced {
        int price;     // the total over all resources
        size_t order;  // the place in the build manager's tower list
        const UnitTower* tower;
    };
    struct Tile {
        float reach;   // the length of path in range
        size_t order;  // the place among the platforms' tiles
        glm::vec3 centre;
    };

    bool BuildCheapest(BuildManager& manager);
    bool UpgradeCheapest();
    void BuyCheapestPerk();
    void FireAtomBomb();
    // Where a blast of `radius` reaches the most live creeps: at one of them. Empty without creeps.
    std::optional<glm::vec3> DensestCreepGroup(float radius);
    void SizeLists();
    // The buildable towers of the attacking kinds that the player can pay, cheapest first (by total price).
    const std::vector<Priced>& AffordableShooters(const BuildManager& manager);
    // The build platforms' tiles from which a tower of `range` reaches a path, those that reach the longest stretch
    // of path first; centres of their top faces.
    const std::vector<Tile>& TilesByReach(const BuildManager& manager, float range);

    bool warnedNoCamera = false;
    bool listsSized = false;
    // Every decision fills these anew; kept between decisions so that deciding does not touch the heap.
    std::vector<Priced> shooters;
    std::vector<glm::vec3> centres;
    std::vector<Tile> tiles;
    std::vector<PathTD*> pathList;
    std::vector<UnitTower*> towerList;
    std::vector<UnitCreep*> creepList;
    std::vector<glm::vec3> creepPositions;
    std::vector<int> priceList;
    BuildInfo buildPoint;
};

}  // namespace citadel
