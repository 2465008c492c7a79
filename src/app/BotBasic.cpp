#include "app/BotBasic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "battle/abilities/AbilityManager.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PathTD.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace citadel {
namespace {

int TotalPrice(std::span<const int> price) { return std::accumulate(price.begin(), price.end(), 0); }

bool CanPay(std::span<const int> price) { return ResourceManager::HasSufficientResource(price) == -1; }

// Support, resource and block towers do not shoot: a greedy player that only buys the cheapest would otherwise
// fill the field with walls.
bool Attacks(const UnitTower& tower) { return tower.type == _TowerType::Turret || tower.type == _TowerType::AOE; }

// Creeps walk on the ground plane: heights of path points and tiles do not matter for reach.
glm::vec2 Flat(glm::vec3 point) { return {point.x, point.z}; }

// The length of the part of segment from-to within `range` of `point`.
float LengthInReach(glm::vec2 point, float range, glm::vec2 from, glm::vec2 to) {
    const float length = glm::distance(from, to);
    if (length <= 0) return 0;
    const glm::vec2 toPoint = point - from;
    const float foot = glm::dot(toPoint, (to - from) / length);  // along the segment, nearest to the point
    const float halfChordSquared = range * range - (glm::dot(toPoint, toPoint) - foot * foot);
    if (halfChordSquared <= 0) return 0;
    const float halfChord = std::sqrt(halfChordSquared);
    return std::max(0.0f, std::min(length, foot + halfChord) - std::max(0.0f, foot - halfChord));
}

// How much of the paths a tower at `point` could shoot along. A path's sections are walked as one line, the last
// point of a section joined to the first of the next.
float PathInReach(glm::vec3 point, float range, const std::vector<PathTD*>& paths) {
    float total = 0;
    for (const PathTD* path : paths) {
        std::optional<glm::vec3> previous;
        for (int section = 0; section < static_cast<int>(path->wpSectionList.size()); ++section)
            for (const glm::vec3& next : path->GetWPSectionPath(section)) {
                if (previous) total += LengthInReach(Flat(point), range, Flat(*previous), Flat(next));
                previous = next;
            }
    }
    return total;
}

// A formatted platform is scaled to whole cells, so each cell centre is a fixed point of its unit square; towers
// stand on the top of its collider, as a tap would find it.
void AddTiles(const PlatformTD& platform, std::vector<glm::vec3>& tiles) {
    const int cellsX = static_cast<int>(platform.size.x);
    const int cellsZ = static_cast<int>(platform.size.y);
    const BoxCollider* box = platform.GetComponent<BoxCollider>();
    const float top = box != nullptr ? box->center.y + box->size.y / 2 : 0.5f;
    for (int x = 0; x < cellsX; ++x)
        for (int z = 0; z < cellsZ; ++z)
            tiles.push_back(platform.GetTransform().TransformPoint(
                {(x + 0.5f) / static_cast<float>(cellsX) - 0.5f, top, (z + 0.5f) / static_cast<float>(cellsZ) - 0.5f}));
}

}  // namespace

void BotBasic::Spend() {
    BuildManager* manager = BuildManager::instance.Get();
    if (manager == nullptr) return;
    if (!listsSized) SizeLists();
    // Every step pays for something, so the loop ends when the money or the things to buy run out.
    bool bought = true;
    while (bought) bought = BuildCheapest(*manager) || UpgradeCheapest();
    BuyCheapestPerk();
    FireAtomBomb();
}

void BotBasic::BuyCheapestPerk() {
    std::vector<Perk>* perks = PerkManager::GetPerkList();
    if (perks == nullptr) return;
    const Perk* cheapest = nullptr;
    for (const Perk& perk : *perks) {
        if (perk.purchased || perk.GetLock() != Perk::_Lock::None || !CanPay(perk.cost)) continue;
        if (cheapest == nullptr || TotalPrice(perk.cost) < TotalPrice(cheapest->cost)) cheapest = &perk;
    }
    if (cheapest != nullptr) (void)PerkManager::PurchasePerk(cheapest->ID, true);
}

void BotBasic::FireAtomBomb() {
    std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
    if (abilities == nullptr || abilities->empty()) return;
    Ability& bomb = abilities->front();
    if (!bomb.IsAvailable().empty()) return;
    if (const std::optional<glm::vec3> target = DensestCreepGroup(bomb.GetAOERadius()))
        AbilityManager::ActivateAbility(bomb, *target);
}

// The bomb is first ready in the middle of a wave and towers are built as the battle goes, so the first decision
// takes the room for every creep and tower the pools hold. Later searches walk only what is in play: the parked
// towers' models are most of the scene, and walking them at every decision tripled the cost of a battle.
void BotBasic::SizeLists() {
    const SceneManager& scenes = Engine::Current().Scenes();
    scenes.FindObjectsOfType(creepList, true);
    creepPositions.reserve(creepList.size());
    scenes.FindObjectsOfType(towerList, true);
    listsSized = true;
}

std::optional<glm::vec3> BotBasic::DensestCreepGroup(float radius) {
    Engine::Current().Scenes().FindObjectsOfType(creepList);
    std::vector<glm::vec3>& creeps = creepPositions;
    creeps.clear();
    for (const UnitCreep* creep : creepList)
        if (!creep->IsDestroyed()) creeps.push_back(creep->GetPosition());
    std::optional<glm::vec3> best;
    size_t bestCount = 0;
    for (const glm::vec3& centre : creeps) {
        const size_t count =
            static_cast<size_t>(std::count_if(creeps.begin(), creeps.end(), [&](const glm::vec3& other) {
                return glm::distance(centre, other) <= radius;
            }));
        if (count > bestCount) {
            best = centre;
            bestCount = count;
        }
    }
    return best;
}

bool BotBasic::BuildCheapest(BuildManager& manager) {
    const std::vector<Priced>& towers = AffordableShooters(manager);
    if (towers.empty()) return false;
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        if (!std::exchange(warnedNoCamera, true)) spdlog::warn(noCameraText);
        return false;
    }
    for (const Priced& priced : towers) {
        const UnitTower& tower = *priced.tower;
        for (const Tile& tile : TilesByReach(manager, manager.GetSampleTower(tower)->GetRange())) {
            manager.CheckBuildPoint(camera->WorldToScreenPoint(tile.centre), buildPoint, tower.prefabID);
            if (buildPoint.status == _TileStatus::Available) return manager._BuildTower(tower, &buildPoint).empty();
        }
    }
    return false;
}

bool BotBasic::UpgradeCheapest() {
    UnitTower* cheapest = nullptr;
    int cheapestPrice = std::numeric_limits<int>::max();
    Engine::Current().Scenes().FindObjectsOfType(towerList);
    for (UnitTower* tower : towerList) {
        if (tower->isSampleTower || tower->IsConstructing() || tower->IsDestroyed() || tower->ReadyToBeUpgrade() == 0)
            continue;
        tower->FillCost(priceList);
        if (CanPay(priceList) && TotalPrice(priceList) < cheapestPrice) {
            cheapest = tower;
            cheapestPrice = TotalPrice(priceList);
        }
    }
    return cheapest != nullptr && cheapest->Upgrade().empty();
}

// Ties keep the order of the tower list: the sort compares the places in it, as a stable sort would (which would
// ask the heap for room at every decision).
const std::vector<BotBasic::Priced>& BotBasic::AffordableShooters(const BuildManager& manager) {
    shooters.clear();
    const std::vector<Ref<GameObject>>& towers = manager.GetTowerList();
    for (size_t i = 0; i < towers.size(); ++i) {
        const UnitTower* tower = UnitTower::Of(towers[i]);
        const UnitTower* sample = tower ? manager.GetSampleTower(*tower) : nullptr;
        if (sample == nullptr || !Attacks(*tower)) continue;
        sample->FillCost(priceList);
        if (CanPay(priceList)) shooters.push_back({TotalPrice(priceList), i, tower});
    }
    std::sort(shooters.begin(), shooters.end(), [](const Priced& a, const Priced& b) {
        return a.price != b.price ? a.price < b.price : a.order < b.order;
    });
    return shooters;
}

const std::vector<BotBasic::Tile>& BotBasic::TilesByReach(const BuildManager& manager, float range) {
    Engine::Current().Scenes().FindObjectsOfType(pathList);
    centres.clear();
    for (const Ref<PlatformTD>& platform : manager.buildPlatforms)
        if (const PlatformTD* found = platform.Get()) AddTiles(*found, centres);
    tiles.clear();
    for (size_t i = 0; i < centres.size(); ++i)
        if (const float reach = PathInReach(centres[i], range, pathList); reach > 0)
            tiles.push_back({reach, i, centres[i]});
    std::sort(tiles.begin(), tiles.end(),
              [](const Tile& a, const Tile& b) { return a.reach != b.reach ? a.reach > b.reach : a.order < b.order; });
    return tiles;
}

}  // namespace citadel
