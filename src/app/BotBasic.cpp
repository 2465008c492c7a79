#include "app/BotBasic.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/PathTD.h"
#include "battle/field/UnitTower.h"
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
float DistanceToSegment(glm::vec2 point, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 along = to - from;
    const float lengthSquared = glm::dot(along, along);
    const float t = lengthSquared > 0 ? std::clamp(glm::dot(point - from, along) / lengthSquared, 0.0f, 1.0f) : 0;
    return glm::distance(point, from + t * along);
}

float DistanceToPaths(glm::vec3 point, const std::vector<Polyline>& paths) {
    const glm::vec2 flat{point.x, point.z};
    float nearest = std::numeric_limits<float>::infinity();
    for (const Polyline& path : paths)
        for (size_t i = 0; i < path.size(); ++i) {
            const glm::vec3 to = path[i];
            const glm::vec3 from = i == 0 ? to : path[i - 1];
            nearest = std::min(nearest, DistanceToSegment(flat, {from.x, from.z}, {to.x, to.z}));
        }
    return nearest;
}

std::vector<Polyline> ScenePaths() {
    std::vector<Polyline> paths;
    for (const PathTD* path : Engine::Current().Scenes().FindObjectsOfType<PathTD>())
        paths.push_back(path->AllPoints());
    return paths;
}

// A formatted platform is a unit box scaled to whole cells, so each cell centre is a fixed point of the box.
void AddTiles(const PlatformTD& platform, std::vector<glm::vec3>& tiles) {
    const int cellsX = static_cast<int>(platform.size.x);
    const int cellsZ = static_cast<int>(platform.size.y);
    for (int x = 0; x < cellsX; ++x)
        for (int z = 0; z < cellsZ; ++z)
            tiles.push_back(
                platform.GetTransform().TransformPoint({(x + 0.5f) / static_cast<float>(cellsX) - 0.5f, 0.5f,
                                                        (z + 0.5f) / static_cast<float>(cellsZ) - 0.5f}));
}

}  // namespace

void BotBasic::Spend() {
    BuildManager* manager = BuildManager::instance.Get();
    if (manager == nullptr) return;
    // Every step pays for something, so the loop ends when the money or the things to buy run out.
    bool bought = true;
    while (bought) bought = BuildCheapest(*manager) || UpgradeCheapest();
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
        for (const glm::vec3& tile : TilesNearPaths(manager, manager.GetSampleTower(*tower)->GetRange())) {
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

std::vector<glm::vec3> BotBasic::TilesNearPaths(const BuildManager& manager, float range) {
    const std::vector<Polyline> paths = ScenePaths();
    std::vector<std::pair<float, glm::vec3>> tiles;
    std::vector<glm::vec3> centres;
    for (const Ref<PlatformTD>& platform : manager.buildPlatforms)
        if (const PlatformTD* found = platform.Get()) AddTiles(*found, centres);
    for (const glm::vec3& centre : centres)
        if (const float distance = DistanceToPaths(centre, paths); distance <= range)
            tiles.emplace_back(distance, centre);
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::vec3> nearestFirst;
    for (const auto& tile : tiles) nearestFirst.push_back(tile.second);
    return nearestFirst;
}

}  // namespace citadel
