#include "app/BotBasic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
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

using Polyline = std::vector<glm::vec3>;

int TotalPrice(const std::vector<int>& price) { return std::accumulate(price.begin(), price.end(), 0); }

bool CanPay(const std::vector<int>& price) { return ResourceManager::HasSufficientResource(price) == -1; }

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

// How much of the paths a tower at `point` could shoot along.
float PathInReach(glm::vec3 point, float range, const std::vector<Polyline>& paths) {
    float total = 0;
    for (const Polyline& path : paths)
        for (size_t i = 1; i < path.size(); ++i)
            total += LengthInReach(Flat(point), range, Flat(path[i - 1]), Flat(path[i]));
    return total;
}

std::vector<Polyline> ScenePaths() {
    std::vector<Polyline> paths;
    for (const PathTD* path : Engine::Current().Scenes().FindObjectsOfType<PathTD>())
        paths.push_back(path->AllPoints());
    return paths;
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
        if (perk.purchased || !perk.IsAvailable().empty() || !CanPay(perk.cost)) continue;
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

std::optional<glm::vec3> BotBasic::DensestCreepGroup(float radius) {
    std::vector<glm::vec3> creeps;
    for (const UnitCreep* creep : Engine::Current().Scenes().FindObjectsOfType<UnitCreep>())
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
    const std::vector<const UnitTower*> towers = AffordableShooters(manager);
    if (towers.empty()) return false;
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        if (!std::exchange(warnedNoCamera, true)) spdlog::warn(noCameraText);
        return false;
    }
    for (const UnitTower* tower : towers)
        for (const glm::vec3& tile : TilesByReach(manager, manager.GetSampleTower(*tower)->GetRange())) {
            const BuildInfo info = manager.CheckBuildPoint(camera->WorldToScreenPoint(tile), tower->prefabID);
            if (info.status == _TileStatus::Available) return manager._BuildTower(*tower, &info).empty();
        }
    return false;
}

bool BotBasic::UpgradeCheapest() {
    UnitTower* cheapest = nullptr;
    int cheapestPrice = std::numeric_limits<int>::max();
    for (UnitTower* tower : Engine::Current().Scenes().FindObjectsOfType<UnitTower>()) {
        if (tower->isSampleTower || tower->IsConstructing() || tower->IsDestroyed() || tower->ReadyToBeUpgrade() == 0)
            continue;
        const std::vector<int> price = tower->GetCost();
        if (CanPay(price) && TotalPrice(price) < cheapestPrice) {
            cheapest = tower;
            cheapestPrice = TotalPrice(price);
        }
    }
    return cheapest != nullptr && cheapest->Upgrade().empty();
}

std::vector<const UnitTower*> BotBasic::AffordableShooters(const BuildManager& manager) {
    std::vector<std::pair<int, const UnitTower*>> priced;
    for (const Ref<GameObject>& entry : manager.GetTowerList()) {
        const UnitTower* tower = UnitTower::Of(entry);
        const UnitTower* sample = tower ? manager.GetSampleTower(*tower) : nullptr;
        if (sample == nullptr || !Attacks(*tower)) continue;
        const std::vector<int> price = sample->GetCost();
        if (CanPay(price)) priced.emplace_back(TotalPrice(price), tower);
    }
    std::stable_sort(priced.begin(), priced.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const UnitTower*> cheapestFirst;
    for (const auto& entry : priced) cheapestFirst.push_back(entry.second);
    return cheapestFirst;
}

std::vector<glm::vec3> BotBasic::TilesByReach(const BuildManager& manager, float range) {
    const std::vector<Polyline> paths = ScenePaths();
    std::vector<glm::vec3> centres;
    for (const Ref<PlatformTD>& platform : manager.buildPlatforms)
        if (const PlatformTD* found = platform.Get()) AddTiles(*found, centres);
    std::vector<std::pair<float, glm::vec3>> tiles;
    for (const glm::vec3& centre : centres)
        if (const float reach = PathInReach(centre, range, paths); reach > 0) tiles.emplace_back(reach, centre);
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<glm::vec3> bestFirst;
    for (const auto& tile : tiles) bestFirst.push_back(tile.second);
    return bestFirst;
}

}  // namespace citadel
