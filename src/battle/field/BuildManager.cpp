#include "battle/field/BuildManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/TowerDB.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Physics.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(BuildManager);

namespace {

constexpr float kMinGridSize = 0.25f;
// Copies of a tower template prepared at load: as many as there are tiles to build on, up to this many. A level of
// open fields has hundreds of tiles, and copies of every template for each would cost seconds of loading on a phone
// and tens of megabytes; past this many towers of one kind, its pool grows as they are built.
constexpr int kMostPooledTowers = 24;
constexpr float kTileClearance = 0.45f;  // of a cell: half a cell with a margin, so neighbours do not count
const glm::vec3 kDragStart{9999.0f, 9999.0f, 9999.0f};
const glm::vec4 kCursorColor{1.0f, 1.0f, 1.0f, 0.35f};
constexpr float kIndicatorHeight = 0.05f;

// The build tile tells at a glance what a drop would do: green builds, red is refused for this tower or would cut
// the creeps' route, amber waits until the wave is over.
glm::vec4 BuildTileColor(_TileStatus status) {
    switch (status) {
        case _TileStatus::Available:
            return {0.3f, 0.9f, 0.4f, 0.5f};
        case _TileStatus::NotInBuildPhase:
            return {1.0f, 0.7f, 0.2f, 0.5f};
        default:
            return {0.95f, 0.25f, 0.2f, 0.5f};
    }
}

bool Contains(const std::vector<int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Rounding halves to even keeps a platform authored exactly between two sizes from growing on one machine and
// shrinking on another.
float RoundHalfEven(float value) { return std::nearbyint(value); }

// Along one platform axis: cells of an even count have their centres half a cell off the platform's centre. A hit
// on the platform's very edge (or on its side) would round to a cell beyond it, on the road: the outermost cell
// inside is taken instead.
float SnapAxis(float value, float cells, float gridSize) {
    const float shift = static_cast<int>(cells) % 2 == 0 ? gridSize * 0.5f : 0.0f;
    const float snapped = RoundHalfEven((value + shift) / gridSize) * gridSize - shift;
    const float outermost = std::max(0.0f, (std::round(cells) - 1) * 0.5f * gridSize);
    return std::clamp(snapped, -outermost, outermost);
}

glm::quat YawOnly(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
}

}  // namespace

void BuildManager::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("buildMode", buildMode);
    visitor.Field("gridSize", gridSize);
    visitor.Field("disableBuildWhenInPlay", disableBuildWhenInPlay);
    visitor.Field("unavailableTowerIDList", unavailableTowerIDList);
    visitor.Check("unavailableTowerIDList", [this] { return Citadel::FindMissingTower(unavailableTowerIDList); });
}

void BuildManager::Init() {
    instance.Set(*this);
    gridSize = std::max(kMinGridSize, gridSize);
    CollectTowers();
    buildPlatforms.clear();
    for (PlatformTD* platform : Engine::Current().Scenes().FindObjectsOfType<PlatformTD>(true)) {
        InitPlatform(*platform);
        buildPlatforms.push_back(platform);
    }
    indicatorCursor = &MakeIndicator("TileIndicatorCursor", kCursorColor);
    indicatorBuildTile = &MakeIndicator("TileIndicatorBuild", BuildTileColor(_TileStatus::Available));
    // Not here: the build bar writes the permanent upgrades into the tower templates as it wakes, after this
    // manager, and the copies must carry them.
    sceneLoadedSub = Engine::Current().Scenes().sceneLoadedE.Subscribe([this](Scene& scene) {
        if (&scene != GetGameObject().GetScene()) return;
        sceneLoadedSub.Reset();
        PrepareTowerPools();
    });
}

void BuildManager::Start() {
    for (const Ref<GameObject>& tower : towerList) MakeSampleTower(tower);
    PrepareTowerPools();
}

void BuildManager::PrepareTowerPools() const {
    for (const Ref<GameObject>& tower : towerList)
        if (const UnitTower* buildable = UnitTower::Of(tower)) PrepareTowerPool(*buildable);
}

// Building and upgrading take their towers from pools filled at load, so that neither copies a template while the
// battle is fought: a copy is hundreds of objects, components and lists. The pool of every tower an upgrade can
// lead to is filled too; pools already filled are left as they are, so shared upgrade paths cost nothing.
void BuildManager::PrepareTowerPool(const UnitTower& tower) const {
    GameObject& object = tower.GetGameObject();
    if (ObjectPoolManager::GetPoolID(&object) >= 0) return;
    const int copies = std::min(BuildTileCount(), kMostPooledTowers);
    ObjectPoolManager::New(&object, copies);
    PrepareEffectPools(tower, copies);
    for (const Ref<GameObject>& next : tower.nextLevelTowerList)
        if (const UnitTower* upgrade = UnitTower::Of(next)) PrepareTowerPool(*upgrade);
}

// What the towers spawn as they play, for as many towers as their pool holds: each shows its build effects once a
// build, its death effect once, and its shots with their effects as many as it keeps in play at once.
void BuildManager::PrepareEffectPools(const UnitTower& tower, int copies) {
    for (const Ref<GameObject>* effect : {&tower.buildingEffect, &tower.builtEffect, &tower.destroyedEffObj})
        if (GameObject* obj = effect->Get()) ObjectPoolManager::New(obj, copies);
    for (const UnitStat& stat : tower.stats)
        if (GameObject* obj = stat.effectObject.Get()) ObjectPoolManager::New(obj, copies);
    tower.PrepareShotPools(copies);
}

int BuildManager::BuildTileCount() const {
    int tiles = 0;
    for (const Ref<PlatformTD>& entry : buildPlatforms)
        if (const PlatformTD* platform = entry.Get()) tiles += static_cast<int>(platform->size.x * platform->size.y);
    return tiles;
}

void BuildManager::OnDestroy() { instance.Clear(*this); }

void BuildManager::CollectTowers() {
    towerList.clear();
    availableTowerIDList.clear();
    for (const Ref<GameObject>& entry : TowerDB::Get().towerList) {
        const UnitTower* tower = UnitTower::Of(entry);
        if (!tower || tower->disableInBuildManager || Contains(unavailableTowerIDList, tower->prefabID)) continue;
        towerList.push_back(entry);
        availableTowerIDList.push_back(tower->prefabID);
    }
    for (const Ref<GameObject>& unlocked : PerkManager::GetUnlockedTowerList())
        if (UnitTower::Of(unlocked)) towerList.push_back(unlocked);
}

void BuildManager::InitPlatform(PlatformTD& platform) {
    platform.GetGameObject().layer = Citadel::GetLayerPlatform();
    FormatPlatform(platform);
    AllowTowers(platform);
    if (platform.walkable) platform.InitNodeGraph(gridSize);
}

void BuildManager::FormatPlatform(PlatformTD& platform) const {
    Transform& transform = platform.GetTransform();
    transform.SetRotation(YawOnly(transform.GetRotation()));
    const glm::vec3 scale = transform.GetLocalScale();
    const float cellsX = std::max(1.0f, RoundHalfEven(scale.x / gridSize));
    const float cellsZ = std::max(1.0f, RoundHalfEven(scale.z / gridSize));
    transform.SetLocalScale({cellsX * gridSize, 1.0f, cellsZ * gridSize});
    platform.size = {cellsX, cellsZ};
}

void BuildManager::AllowTowers(PlatformTD& platform) const {
    platform.availableTowerIDList.clear();
    for (const Ref<GameObject>& entry : towerList) {
        const UnitTower* tower = UnitTower::Of(entry);
        if (tower && !Contains(platform.unavailableTowerIDList, tower->prefabID))
            platform.availableTowerIDList.push_back(tower->prefabID);
    }
}

// A preview never collides: it would take its own tile and be hit by every query on the way to it.
void BuildManager::MakeSampleTower(const Ref<GameObject>& tower) {
    GameObject* source = tower.Get();
    if (!source) return;
    GameObject& copy = Instantiate(*source, &GetTransform());
    for (Collider* collider : copy.GetComponentsInChildren<Collider>(true)) {
        collider->GetGameObject().RemoveComponent(*collider);
    }
    UnitTower& sample = *copy.GetComponent<UnitTower>();
    sample.SetAsSampleTower(tower);
    copy.SetActive(false);
    sampleTowerList.push_back(&sample);
}

GameObject& BuildManager::MakeIndicator(const char* name, glm::vec4 color) {
    GameObject& indicator = GameObject::Create(name, &GetTransform());
    indicator.GetTransform().SetLocalScale({gridSize, kIndicatorHeight, gridSize});
    MeshRenderer& renderer = indicator.AddComponent<MeshRenderer>();
    renderer.shape = _PrimitiveShape::Cube;
    renderer.color = color;
    indicator.SetActive(false);
    return indicator;
}

void BuildManager::PlaceIndicator(GameObject* indicator, glm::vec3 position, glm::quat rotation) {
    if (!indicator) return;
    indicator->GetTransform().SetPositionAndRotation(position, rotation);
    indicator->SetActive(true);
}

glm::vec3 BuildManager::GetTilePos(const PlatformTD& platform, glm::vec3 hitPos) const {
    const Transform& transform = platform.GetTransform();
    const glm::quat yaw = YawOnly(transform.GetRotation());
    glm::vec3 local = glm::inverse(yaw) * (hitPos - transform.GetPosition());
    local.x = SnapAxis(local.x, platform.size.x, gridSize);
    local.z = SnapAxis(local.z, platform.size.y, gridSize);
    return transform.GetPosition() + yaw * local;
}

PlatformTD* BuildManager::PlatformUnder(glm::vec3 pointer, glm::vec3& hitPoint) const {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(pointer), std::numeric_limits<float>::infinity(), maskPlatform, hit))
        return nullptr;
    PlatformTD* platform = hit.collider->GetGameObject().GetComponent<PlatformTD>();
    if (!IsBuildPlatform(platform)) return nullptr;
    hitPoint = hit.point;
    return platform;
}

bool BuildManager::IsBuildPlatform(const PlatformTD* platform) const {
    if (platform == nullptr) return false;
    return std::any_of(buildPlatforms.begin(), buildPlatforms.end(),
                       [platform](const Ref<PlatformTD>& entry) { return entry.Get() == platform; });
}

bool BuildManager::IsTileTaken(glm::vec3 tile, LayerMask ignored) const {
    const LayerMask others{~ignored.bits};
    Physics::OverlapSphere(tile, kTileClearance * gridSize, others, overlapList);
    return !overlapList.empty();
}

int BuildManager::TowerListIndex(int towerID) const {
    for (size_t i = 0; i < towerList.size(); ++i) {
        const UnitTower* tower = UnitTower::Of(towerList[i]);
        if (tower && tower->prefabID == towerID) return static_cast<int>(i);
    }
    return -1;
}

// Counted from the scene until the spawn manager keeps the count.
bool BuildManager::AnyCreepInPlay() {
    for (const Unit* unit : Engine::Current().Scenes().FindObjectsOfType<Unit>())
        if (unit->IsCreep() && !unit->IsDestroyed()) return true;
    return false;
}

// While building is closed the record still names the tile under the pointer, so that the indicator can show
// the player where the tower would go once the wave is over.
void BuildManager::CheckBuildPoint(glm::vec3 pointer, BuildInfo& info, int towerID) const {
    glm::vec3 hitPoint{0.0f};
    PlatformTD* platform = PlatformUnder(pointer, hitPoint);
    info.platform = platform;
    info.position = platform != nullptr ? GetTilePos(*platform, hitPoint) : glm::vec3(0.0f);
    CheckTileOf(info, towerID);
}

void BuildManager::CheckBuildTile(const BuildInfo& earlier, BuildInfo& into, int towerID) const {
    if (&into != &earlier) {
        into.platform = earlier.platform;
        into.position = earlier.position;
    }
    CheckTileOf(into, towerID);
}

// Everything but the tile is found afresh; the tower list is emptied, not replaced, so it keeps its room.
void BuildManager::CheckTileOf(BuildInfo& info, int towerID) const {
    info.status = _TileStatus::Available;
    info.availableTowerIDList.clear();
    info.blockCheck = {};
    if (disableBuildWhenInPlay && AnyCreepInPlay()) {
        info.status = _TileStatus::NotInBuildPhase;
        return;
    }
    const PlatformTD* platform = info.platform.Get();
    if (!IsBuildPlatform(platform)) {
        info.status = _TileStatus::NoPlatform;
        return;
    }
    CheckTile(info, *platform, towerID);
    KeepMinesOnBlockedTile(info, towerID);
}

std::string BuildManager::RefusalText(const BuildInfo& info) {
    switch (info.status) {
        case _TileStatus::Available:
            return "";
        case _TileStatus::NoPlatform:
            return info.platform ? tileTakenText : invalidPositionText;
        case _TileStatus::Unavailable:
            return towerNotAllowedText;
        case _TileStatus::Blocked:
            return routeBlockedText;
        case _TileStatus::NotInBuildPhase:
            return notInBuildPhaseText;
    }
    return invalidPositionText;
}

void BuildManager::CheckTile(BuildInfo& info, const PlatformTD& platform, int towerID) const {
    if (towerID >= 0 && !Contains(platform.availableTowerIDList, towerID)) {
        info.status = _TileStatus::Unavailable;
        return;
    }
    if (IsTileTaken(info.position, maskAll)) {
        info.status = _TileStatus::NoPlatform;
        return;
    }
    if (platform.walkable) info.blockCheck = platform.CheckForBlock(info.position);
    if (info.blockCheck.blocked) info.status = _TileStatus::Blocked;
    for (int32_t id : platform.availableTowerIDList)
        if (const int index = TowerListIndex(id); index >= 0) info.availableTowerIDList.push_back(index);
}

// Mines never occupy a route node, so a tile that would cut the route still takes them.
void BuildManager::KeepMinesOnBlockedTile(BuildInfo& info, int towerID) const {
    if (info.status != _TileStatus::Blocked) return;
    auto isMine = [](const UnitTower* tower) { return tower && tower->type == _TowerType::Mine; };
    if (towerID >= 0) {
        if (isMine(GetBuildableTower(towerID))) info.status = _TileStatus::Available;
        return;
    }
    std::erase_if(info.availableTowerIDList,
                  [&](int index) { return !isMine(UnitTower::Of(towerList[static_cast<size_t>(index)])); });
    if (!info.availableTowerIDList.empty()) info.status = _TileStatus::Available;
}

std::string BuildManager::BuildTower(int ID, const BuildInfo* bInfo, int pointerID) {
    if (UseDragNDrop()) return StartDragNDrop(ID, pointerID);
    ClearSampleTower();
    const UnitTower* tower = ID >= 0 && ID < GetTowerListCount() ? UnitTower::Of(towerList[ID]) : nullptr;
    if (tower == nullptr) return invalidPositionText;
    return _BuildTower(*tower, bInfo);
}

// The tile is checked again rather than taken from the record: the bar keeps its build point after a refusal,
// and by the next press a tower, a creep or a wave may stand where the record saw a free tile, or have left it.
std::string BuildManager::_BuildTower(const UnitTower& tower, const BuildInfo* bInfo) {
    if (bInfo == nullptr) return UseDragNDrop() ? invalidPositionText : selectBuildPointText;
    CheckBuildTile(*bInfo, buildCheck, tower.prefabID);
    if (buildCheck.status != _TileStatus::Available) return RefusalText(buildCheck);
    if (tower.type == _TowerType::Resource && !GameControl::IsGameStarted()) return beforeSpawnText;
    return PlaceTower(tower, buildCheck);
}

// A tower that is not buildable has no preview to price it, and so cannot be placed.
std::string BuildManager::PlaceTower(const UnitTower& tower, const BuildInfo& bInfo) {
    const UnitTower* sample = GetSampleTower(tower);
    if (sample == nullptr) return invalidPositionText;
    sample->FillCost(priceList);
    if (ResourceManager::HasSufficientResource(priceList) != -1) return insufficientResourceText;
    ResourceManager::SpendResource(priceList);
    PlatformTD& platform = *bInfo.platform.Get();
    UnitTower& built = UnitTower::TakeFromPool(tower, bInfo.position, platform.GetTransform().GetRotation());
    towerCount += 1;
    built.InitTower(towerCount);
    built.Build(false);
    platform.BuildTower(bInfo.position, built, &bInfo.blockCheck);
    ClearBuildTileIndicator();
    return "";
}

std::string BuildManager::StartDragNDrop(int ID, int pointerID) {
    UnitTower* sample = GetSampleTower(ID);
    if (sample == nullptr) return invalidPositionText;
    if (sample->type == _TowerType::Resource && !GameControl::IsGameStarted()) return beforeSpawnText;
    std::vector<int> price = sample->GetCost();
    if (ResourceManager::HasSufficientResource(price) != -1) return insufficientResourceText;
    sample->SetPosition(kDragStart);
    sample->GetGameObject().SetActive(true);
    sample->StartRoutine(sample->DragNDropRoutine(pointerID));
    return "";
}

void BuildManager::ShowSampleTower(int ID, const BuildInfo* buildInfo) {
    if (buildInfo == nullptr || ID == currentSampleID) return;
    UnitTower* sample = GetSampleTower(ID);
    const PlatformTD* platform = buildInfo->platform.Get();
    if (sample == nullptr || platform == nullptr) return;
    ClearSampleTower();
    currentSampleID = ID;
    sample->GetTransform().SetPositionAndRotation(buildInfo->position, platform->GetTransform().GetRotation());
    GameControl::SelectTower(sample);
    sample->GetGameObject().SetActive(true);
}

void BuildManager::ClearSampleTower() {
    if (UnitTower* shown = GetSampleTower(currentSampleID)) shown->GetGameObject().SetActive(false);
    currentSampleID = -1;
}

UnitTower* BuildManager::GetSampleTower(int ID) const {
    if (ID < 0 || static_cast<size_t>(ID) >= sampleTowerList.size()) return nullptr;
    return sampleTowerList[static_cast<size_t>(ID)].Get();
}

UnitTower* BuildManager::GetSampleTower(const UnitTower& tower) const {
    for (const Ref<UnitTower>& entry : sampleTowerList) {
        UnitTower* sample = entry.Get();
        const UnitTower* source = sample ? UnitTower::Of(sample->srcTower) : nullptr;
        if (source && source->prefabID == tower.prefabID) return sample;
    }
    return nullptr;
}

UnitTower* BuildManager::GetBuildableTower(int towerID) const {
    const int index = TowerListIndex(towerID);
    return index < 0 ? nullptr : UnitTower::Of(towerList[static_cast<size_t>(index)]);
}

void BuildManager::AddNewTower(UnitTower& newTower) {
    if (TowerListIndex(newTower.prefabID) >= 0) return;
    const Ref<GameObject> entry = &newTower.GetGameObject();
    towerList.push_back(entry);
    availableTowerIDList.push_back(newTower.prefabID);
    MakeSampleTower(entry);
    PrepareTowerPool(newTower);
    for (const Ref<PlatformTD>& platform : buildPlatforms)
        if (PlatformTD* allowed = platform.Get()) allowed->availableTowerIDList.push_back(newTower.prefabID);
    Citadel::OnNewBuildableTower(newTower);
}

void BuildManager::PreBuildTower(UnitTower& tower) {
    PlatformTD* platform = nullptr;
    Physics::OverlapSphere(tower.GetPosition(), gridSize, maskPlatform, overlapList);
    for (Collider* collider : overlapList) {
        platform = collider->GetGameObject().GetComponent<PlatformTD>();
        if (platform) break;
    }
    if (platform == nullptr) {
        spdlog::warn(noPlatformText);
    } else {
        const glm::vec3 tile = GetTilePos(*platform, tower.GetPosition());
        tower.GetTransform().SetPositionAndRotation(tile, platform->GetTransform().GetRotation());
        platform->BuildTower(tile, tower);
    }
    towerCount += 1;
    tower.InitTower(towerCount);
}

void BuildManager::SetTileIndicator(glm::vec3 cursor) {
    GameObject* indicator = indicatorCursor.Get();
    if (!indicator) return;
    glm::vec3 hitPoint{0.0f};
    const PlatformTD* platform = PlatformUnder(cursor, hitPoint);
    const glm::vec3 tile = platform ? GetTilePos(*platform, hitPoint) : glm::vec3(0.0f);
    if (platform == nullptr || IsTileTaken(tile, maskIndicator)) {
        ClearTileIndicator();
        return;
    }
    PlaceIndicator(indicator, tile, platform->GetTransform().GetRotation());
}

void BuildManager::ShowBuildTileIndicator(const BuildInfo& info) {
    const PlatformTD* platform = info.platform.Get();
    GameObject* indicator = indicatorBuildTile.Get();
    if (info.status == _TileStatus::NoPlatform || platform == nullptr || indicator == nullptr) {
        ClearBuildTileIndicator();
        return;
    }
    if (MeshRenderer* renderer = indicator->GetComponent<MeshRenderer>()) renderer->color = BuildTileColor(info.status);
    PlaceIndicator(indicator, info.position, platform->GetTransform().GetRotation());
}

void BuildManager::ClearTileIndicator() {
    if (GameObject* indicator = indicatorCursor.Get()) indicator->SetActive(false);
}

void BuildManager::ClearBuildTileIndicator() {
    if (GameObject* indicator = indicatorBuildTile.Get()) indicator->SetActive(false);
}

}  // namespace citadel
