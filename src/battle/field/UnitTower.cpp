#include "battle/field/UnitTower.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <spdlog/spdlog.h>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildInfo.h"
#include "battle/field/BuildManager.h"
#include "battle/field/RangeIndicatorControl.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UnitTower);

namespace {

const glm::vec3 kSampleParking{0.0f, 99999.0f, 0.0f};  // far out of sight
constexpr float kDragFallbackDistance = 30;            // along the cursor ray when it hits nothing

// Discounts are rounded to the nearest whole amount, halves to the even neighbour, as the price tables assume.
void Discount(const std::vector<int32_t>& cost, float reduction, std::vector<int>& price) {
    price.resize(cost.size());
    for (size_t i = 0; i < cost.size(); ++i)
        price[i] = static_cast<int>(std::nearbyint(static_cast<float>(cost[i]) * (1.0f - reduction)));
}

// Brings a per-resource list to exactly `count` entries.
void Fit(std::vector<int32_t>& list, size_t count) { list.resize(count, 0); }

}  // namespace

UnitTower* UnitTower::Of(const Ref<GameObject>& towerObject) {
    const GameObject* object = towerObject.Get();
    return object ? object->GetComponent<UnitTower>() : nullptr;
}

// The per-resource lists take their room here, where a copy filling a pool at load wakes, and not in its first
// life in the battle.
void UnitTower::Awake() {
    isTower = true;
    GetGameObject().layer = Citadel::GetLayerTower();
    FitResourceLists();
    value.reserve(static_cast<size_t>(ResourceManager::GetResourceCount()));
    priceList.reserve(value.capacity());
    Unit::Awake();
    std::erase_if(nextLevelTowerList, [](const Ref<GameObject>& tower) { return !tower; });
}

void UnitTower::InitTower(int ID) {
    Init();
    instanceID = ID;
    FitResourceLists();
    value = ActiveStat().cost;
    for (UnitStat& stat : stats) {
        stat.slow.effectID = instanceID;
        stat.dot.effectID = instanceID;
        stat.buff.effectID = instanceID;
    }
    StartBehaviour();
}

UnitTower& UnitTower::TakeFromPool(const UnitTower& source, glm::vec3 position, glm::quat rotation) {
    GameObject& object = *ObjectPoolManager::Spawn(&source.GetGameObject(), position, rotation);
    UnitTower& tower = *object.GetComponent<UnitTower>();
    tower.BeginLife(source);
    return tower;
}

// A pooled copy keeps what its last life changed: its level, the investment and the settings the player chose
// (target priority, scan direction). It starts over from the template's, so that a parked copy and a new one
// are the same tower; what the unit itself resets for every life is `Init`'s.
void UnitTower::BeginLife(const UnitTower& source) {
    currentActiveStat = source.currentActiveStat;
    level = source.level;
    value.clear();
    construction = _Construction::None;
    buildProgress = 0;
    targetPriority = source.targetPriority;
    dirScanAngle = source.dirScanAngle;
    occupiedPlatform.Reset();
    occupiedNode = -1;
}

// Without a resource manager there is nothing to fit the lists to; they stay as authored.
void UnitTower::FitResourceLists() {
    if (!ResourceManager::instance) return;
    const size_t count = static_cast<size_t>(ResourceManager::GetResourceCount());
    for (UnitStat& stat : stats) {
        Fit(stat.rscGain, count);
        Fit(stat.cost, count);
    }
}

uint32_t UnitTower::MaskFromTargetMode() const {
    const LayerMask ground = LayerMask::Of(Citadel::GetLayerCreep());
    const LayerMask flying = LayerMask::Of(Citadel::GetLayerCreepF());
    switch (targetMode) {
        case _TargetMode::Air:
            return flying.bits;
        case _TargetMode::Ground:
            return ground.bits;
        case _TargetMode::Hybrid:
            break;
    }
    return (ground | flying).bits;
}

void UnitTower::StartBehaviour() {
    switch (type) {
        case _TowerType::Turret:
            maskTarget = MaskFromTargetMode();
            StartRoutine(ScanForTargetRoutine());
            StartRoutine(TurretRoutine());
            break;
        case _TowerType::AOE:
            maskTarget = MaskFromTargetMode();
            StartRoutine(AOETowerRoutine());
            break;
        case _TowerType::Support:
            maskTarget = LayerMask::Of(Citadel::GetLayerTower()).bits;
            StartRoutine(SupportRoutine());
            break;
        case _TowerType::Resource:
            StartRoutine(ResourceTowerRoutine());
            break;
        case _TowerType::Mine:
            maskTarget = LayerMask::Of(Citadel::GetLayerCreep()).bits;
            StartRoutine(MineRoutine());
            break;
        case _TowerType::Block:
            break;
    }
}

void UnitTower::Build(bool isUpgrade) { StartRoutine(Building(isUpgrade, ActiveStat().buildDuration, false)); }

void UnitTower::UnBuild() { StartRoutine(Building(false, ActiveStat().unBuildDuration, true)); }

// A tower is sold once: a second sale while the first runs would start a second countdown and refund twice.
void UnitTower::Sell() {
    if (canBeSold && !destroyed && construction != _Construction::Deconstructing) UnBuild();
}

// A sale shows the same progress bar as a build, running backwards, so it raises the constructing event too.
Routine UnitTower::Building(bool isUpgrade, float duration, bool reverse) {
    construction = reverse ? _Construction::Deconstructing : _Construction::Constructing;
    buildProgress = 0;
    float elapsed = 0;
    if (hideWhenBuilding) SetRenderersEnabled(false);
    if (isUpgrade)
        Citadel::OnTowerUpgrading(*this);
    else
        Citadel::OnTowerConstructing(*this);
    ShowEffect(buildingEffect.Get(), destroyBuildingEffect, destroyBuildingDuration);

    co_await NextFrame();
    if (reverse)
        PlayAnimDeconstruct();
    else
        PlayAnimConstruct();
    co_await NextFrame();

    while (true) {
        elapsed += Time::DeltaTime();
        // A zero duration completes in this frame; the progress would otherwise divide by zero.
        const float done = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
        buildProgress = reverse ? 1.0f - done : done;
        if (elapsed > duration) break;
        co_await NextFrame();
    }

    construction = _Construction::None;
    buildProgress = 1;
    if (reverse)
        FinishSale();
    else
        FinishBuilding(isUpgrade);
}

void UnitTower::FinishBuilding(bool isUpgrade) {
    SetRenderersEnabled(true);
    if (isUpgrade)
        Citadel::OnTowerUpgraded(*this);
    else
        Citadel::OnTowerConstructed(*this);
    ShowEffect(builtEffect.Get(), destroyBuiltEffect, destroyBuiltDuration);
}

void UnitTower::FinishSale() {
    FillValue(priceList);
    ResourceManager::GainResource(priceList, {}, true);
    Citadel::OnTowerSold(*this);
    RemoveFromGame();
}

void UnitTower::SetRenderersEnabled(bool flag) {
    GetGameObject().ForEachComponentInChildren<MeshRenderer>(true, [flag](MeshRenderer& renderer) {
        renderer.SetEnabled(flag);
        return true;
    });
}

void UnitTower::ShowEffect(GameObject* effect, bool autoDestroy, float duration) {
    if (!effect) return;
    ObjectPoolManager::Spawn(effect, GetPosition(), GetTransform().GetRotation(), autoDestroy ? duration : -1.0f);
}

bool UnitTower::AtLastLevel() const { return static_cast<size_t>(currentActiveStat) + 1 >= stats.size(); }

std::vector<int> UnitTower::GetCost(int ID) const {
    std::vector<int> price;
    FillCost(price, ID);
    return price;
}

void UnitTower::FillCost(std::vector<int>& price, int ID) const {
    if (isSampleTower) {
        Discount(ActiveStat().cost, PerkManager::GetTowerBuildCost(prefabID), price);
        return;
    }
    const std::vector<int32_t>& cost =
        AtLastLevel() ? NextTowerCost(ID) : stats[static_cast<size_t>(currentActiveStat) + 1].cost;
    Discount(cost, PerkManager::GetTowerUpgradeCost(prefabID), price);
}

const std::vector<int32_t>& UnitTower::NextTowerCost(int ID) const {
    static const std::vector<int32_t> none;
    const UnitTower* next =
        ID >= 0 && static_cast<size_t>(ID) < nextLevelTowerList.size() ? Of(nextLevelTowerList[ID]) : nullptr;
    if (next == nullptr || next->stats.empty()) {
        spdlog::warn(noNextLevelText);
        return none;
    }
    return next->stats.front().cost;
}

std::vector<int> UnitTower::GetValue() const {
    std::vector<int> refund;
    FillValue(refund);
    return refund;
}

void UnitTower::FillValue(std::vector<int>& refund) const {
    const float ratio = GameControl::GetSellTowerRefundRatio();
    refund.clear();
    for (int32_t amount : value) refund.push_back(static_cast<int>(std::trunc(ratio * static_cast<float>(amount))));
}

void UnitTower::AddValue(const std::vector<int32_t>& list) {
    if (value.size() < list.size()) value.resize(list.size(), 0);
    for (size_t i = 0; i < list.size(); ++i) value[i] += list[i];
}

int UnitTower::ReadyToBeUpgrade() const {
    if (!AtLastLevel()) return 1;
    if (nextLevelTowerList.size() >= 2 && nextLevelTowerList[1]) return 2;
    return !nextLevelTowerList.empty() && nextLevelTowerList[0] ? 1 : 0;
}

const UnitStat* UnitTower::NextLevelStat(int ID) const {
    if (!AtLastLevel()) return &stats[static_cast<size_t>(currentActiveStat) + 1];
    if (ID < 0 || static_cast<size_t>(ID) >= nextLevelTowerList.size()) return nullptr;
    const UnitTower* next = Of(nextLevelTowerList[static_cast<size_t>(ID)]);
    return next != nullptr && !next->stats.empty() ? &next->stats.front() : nullptr;
}

std::string UnitTower::Upgrade(int ID) {
    if (nextLevelTowerList.empty() && AtLastLevel()) return maxLevelText;
    FillCost(priceList, ID);
    if (ResourceManager::HasSufficientResource(priceList) != -1) return insufficientResourceText;
    ResourceManager::SpendResource(priceList);
    if (AtLastLevel()) {
        UpgradeToTower(ID);
        return "";
    }
    currentActiveStat += 1;
    level += 1;
    AddValue(ActiveStat().cost);
    Build(true);
    return "";
}

// The new tower takes this one's place, id and investment; this one leaves without a removal sequence or event,
// but a support takes back what it handed out: the new tower hands out its own.
void UnitTower::UpgradeToTower(int ID) {
    if (supportRoutineRunning) UnbuffAll();
    const int option = std::clamp(ID, 0, static_cast<int>(nextLevelTowerList.size()) - 1);
    UnitTower& tower = TakeFromPool(*Of(nextLevelTowerList[option]), GetPosition(), GetTransform().GetRotation());
    tower.InitTower(instanceID);
    tower.occupiedPlatform = occupiedPlatform;
    tower.occupiedNode = occupiedNode;
    tower.AddValue(value);
    tower.level = level + 1;
    tower.Build(true);
    GameControl::SelectTower(&tower);
    // Out of play at once, whether it goes back to its pool or, placed by the level, is destroyed at the frame's end.
    GetGameObject().SetActive(false);
    ObjectPoolManager::Unspawn(&GetGameObject());
}

bool UnitTower::DealDamage() const {
    return type == _TowerType::Turret || type == _TowerType::AOE || type == _TowerType::Mine;
}

void UnitTower::SetAsSampleTower(Ref<GameObject> tower) {
    isSampleTower = true;
    srcTower = tower;
    SetPosition(kSampleParking);
    FitResourceLists();
}

void UnitTower::SetPlatform(PlatformTD* platform, int nodeID) {
    occupiedPlatform = platform;
    occupiedNode = nodeID;
}

Routine UnitTower::DragNDropRoutine(int pointerID) {
    GameControl::SelectTower(this);
    co_await NextFrame();
    Citadel::OnDragNDrop(true);
    draggedTower = this;
    const int towerID = UnitTower::Of(srcTower) ? UnitTower::Of(srcTower)->prefabID : -1;
    BuildInfo info;  // one record for the whole drag, which checks a tile every frame
    while (draggedTower == this && !Input::GetKeyDown(_KeyCode::Escape)) {
        const glm::vec3 cursor = DragCursor(pointerID);
        BuildManager::instance->CheckBuildPoint(cursor, info, towerID);
        FollowCursor(cursor, info);
        const DragStep step = ReadDragInput(pointerID);
        if (step == DragStep::Place && !IsOverInterface(pointerID)) PlaceDraggedTower(info);
        if (step != DragStep::Continue) break;
        co_await NextFrame();
    }
    if (draggedTower == this) draggedTower.Reset();
    Citadel::OnDragNDrop(false);
    if (BuildManager* manager = BuildManager::instance.Get()) manager->ClearBuildTileIndicator();
    GetGameObject().SetActive(false);
}

glm::vec3 UnitTower::DragCursor(int pointerID) {
    if (pointerID >= 0) return Citadel::GetTouchPosition(pointerID);
    const glm::vec2 mouse = Input::MousePosition();
    return {mouse.x, mouse.y, 0.0f};
}

UnitTower::DragStep UnitTower::ReadDragInput(int pointerID) {
    if (pointerID >= 0) return Citadel::IsTouchEnding(pointerID) ? DragStep::Place : DragStep::Continue;
    if (Input::GetMouseButtonDown(0)) return DragStep::Place;
    return Input::GetMouseButtonDown(1) ? DragStep::Cancel : DragStep::Continue;
}

// A click or lift on a button belongs to the interface: it ends the drag without building.
bool UnitTower::IsOverInterface(int pointerID) {
    const EventSystem* events = EventSystem::Current();
    return events != nullptr && events->IsPointerOverGameObject(pointerID < 0 ? -1 : pointerID);
}

// Off the platforms the preview rides on whatever the cursor points at, so the player sees where it is.
void UnitTower::FollowCursor(glm::vec3 cursor, const BuildInfo& info) {
    BuildManager& manager = *BuildManager::instance.Get();
    manager.ShowBuildTileIndicator(info);
    if (const PlatformTD* platform = info.platform.Get()) {
        GetTransform().SetPositionAndRotation(info.position, platform->GetTransform().GetRotation());
        return;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const Ray ray = camera->ScreenPointToRay(cursor);
    RaycastHit hit;
    const bool hitSomething = Physics::Raycast(ray, std::numeric_limits<float>::infinity(), manager.maskAll, hit);
    SetPosition(hitSomething ? hit.point : ray.origin + ray.direction * kDragFallbackDistance);
}

void UnitTower::PlaceDraggedTower(const BuildInfo& info) {
    const UnitTower* source = Of(srcTower);
    if (source == nullptr) return;
    const std::string answer = BuildManager::instance->_BuildTower(*source, &info);
    if (!answer.empty()) Citadel::OnGameMessage(answer);
}

void UnitTower::ChangeScanAngle(int angle) {
    Unit::ChangeScanAngle(angle);
    GameControl::TowerScanAngleChanged(*this);
}

void UnitTower::Destroyed([[maybe_unused]] float delay) {
    if (destroyed) return;
    Citadel::OnUnitTowerDestroyed(*this);
    RemoveFromGame();
}

void UnitTower::RemoveFromGame() {
    if (destroyed) return;
    RangeIndicatorControl::TowerRemoved(*this);
    destroyed = true;
    PlatformTD* platform = occupiedPlatform.Get();
    if (const NodeTD* node = platform ? platform->GetNode(occupiedNode) : nullptr) platform->UnbuildTower(*node);
    Unit::Destroyed(PlayAnimDestroyed());
}

void UnitTower::Hit(Unit& unit) {
    AttackInstance attack(this, &unit);
    attack.Process();
    unit.ApplyEffect(attack);
}

Routine UnitTower::AOETowerRoutine() {
    co_await Seconds(GetCooldown());
    while (!destroyed) {
        co_await While([this] { return Idle(); });
        // Shared by every tower, as pulses never nest: a hit sets off no pulse.
        static std::vector<Unit*> inRange;
        Citadel::GetUnitInRange(GetPosition(), GetRange(), 0.0f, LayerMask{maskTarget}, inRange);
        for (Unit* unit : inRange) Hit(*unit);
        SpawnEffectObject();
        co_await Seconds(GetCooldown());
    }
}

Routine UnitTower::ResourceTowerRoutine() {
    co_await Seconds(GetCooldown());
    while (!destroyed) {
        co_await While([this] { return Idle(); });
        SpawnEffectObject();
        std::vector<int> gain(GetResourceGain().begin(), GetResourceGain().end());
        ResourceManager::GainResource(gain, PerkManager::GetRscTowerGain(), true);
        co_await Seconds(GetCooldown());
    }
}

// A destroyed creep keeps its collider until the pool takes it back; it sets off nothing.
Routine UnitTower::MineRoutine() {
    constexpr float kCheckInterval = 0.1f;
    const LayerMask mask{maskTarget};
    while (!destroyed) {
        co_await Seconds(kCheckInterval);
        if (destroyed || IsConstructing()) continue;
        static std::vector<Unit*> inRange;  // shared by every mine, as blasts never nest
        Citadel::GetUnitInRange(GetPosition(), GetRange(), 0.0f, mask, inRange);
        if (inRange.empty()) continue;
        Citadel::GetUnitInRange(GetPosition(), GetAOERadius(), 0.0f, mask, inRange);
        for (Unit* unit : inRange) Hit(*unit);
        SpawnEffectObject();
        Destroyed(0);
    }
}

void UnitTower::Fields(FieldVisitor& visitor) {
    Unit::Fields(visitor);
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    visitor.Field("towerType", type);
    visitor.Field("targetMode", targetMode);
    visitor.Field("disableInBuildManager", disableInBuildManager);
    visitor.Field("canBeSold", canBeSold);
    visitor.Field("FPSWeaponID", FPSWeaponID, FieldRange::AtLeast(-1));
    visitor.Field("nextLevelTowerList", nextLevelTowerList);
    visitor.Field("prevLevelTower", prevLevelTower);
    visitor.Field("hideWhenBuilding", hideWhenBuilding);
    visitor.Field("buildingEffect", buildingEffect);
    visitor.Field("destroyBuildingEffect", destroyBuildingEffect);
    visitor.Field("destroyBuildingDuration", destroyBuildingDuration, nonNegative);
    visitor.Field("builtEffect", builtEffect);
    visitor.Field("destroyBuiltEffect", destroyBuiltEffect);
    visitor.Field("destroyBuiltDuration", destroyBuiltDuration, nonNegative);
}

}  // namespace citadel
