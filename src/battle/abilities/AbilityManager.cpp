#include "battle/abilities/AbilityManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/SaturatingInt.h"
#include "battle/field/BuildManager.h"
#include "battle/units/Unit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(AbilityManager);

namespace {

bool IsPointerOverInterface(int pointerID) {
    const EventSystem* events = EventSystem::Current();
    return events != nullptr && events->IsPointerOverGameObject(pointerID);
}

glm::vec3 PointerPosition(int pointerID) {
    if (pointerID >= 0) return Citadel::GetTouchPosition(pointerID);
    const glm::vec2 mouse = Input::MousePosition();
    return {mouse.x, mouse.y, 0};
}

bool OnCreepLayer(int layer) { return layer == Citadel::GetLayerCreep() || layer == Citadel::GetLayerCreepF(); }

// The energy an activation takes, finite whatever the perks' cost modifiers add up to.
float ActivationPrice(const Ability& ab) {
    const float price = (1 - PerkManager::GetAbilityCost(ab.ID)) * static_cast<float>(ab.cost);
    return SaturatingAdd(price, 0.0f);
}

}  // namespace

void AbilityManager::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("unavailableIDList", unavailableIDList);
    visitor.Check("unavailableIDList", [this] { return Citadel::FindMissingAbility(unavailableIDList); });
    visitor.Field("defaultIndicator", defaultIndicator);
    visitor.Field("startWithFullEnergy", startWithFullEnergy);
    visitor.Field("onlyChargeOnSpawn", onlyChargeOnSpawn);
    visitor.Field("energyRate", energyRate, FieldRange::AtLeast(0));
    visitor.Field("fullEnergy", fullEnergy, FieldRange::AtLeast(0));
    visitor.Field("energy", energy, FieldRange::AtLeast(0));
}

void AbilityManager::Awake() { instance.Set(*this); }

void AbilityManager::OnDestroy() { instance.Clear(*this); }

void AbilityManager::Init() {
    instance.Set(*this);
    if (startWithFullEnergy) energy = fullEnergy;
    abilityList.clear();
    availableIDList.clear();
    for (const Ability& ab : Citadel::GetAbilityDBList()) {
        if (ab.disableInAbilityManager) continue;
        if (std::find(unavailableIDList.begin(), unavailableIDList.end(), ab.ID) != unavailableIDList.end()) continue;
        abilityList.push_back(ab.Clone());
        availableIDList.push_back(ab.ID);
    }
    for (const Ability& unlocked : PerkManager::GetUnlockedAbilityList()) abilityList.push_back(unlocked.Clone());
    for (Ability& ab : abilityList) ab.Init(GetTransform());
    ReserveAbilityRoutines();
    InitDefaultIndicator();
    maskAOE = LayerMask::Of(Citadel::GetLayerPlatform());
    if (Citadel::GetLayerTerrain() >= 0) maskAOE = maskAOE | LayerMask::Of(Citadel::GetLayerTerrain());
}

// Every ability may run its cooldown and its effect at once, beside one aim (the frames are taken for an aim per
// ability): their room is taken as the scene loads, so that the first use of each in the battle starts its routines
// without touching the heap.
void AbilityManager::ReserveAbilityRoutines() {
    const size_t abilities = abilityList.size();
    ReserveRoutines(2 * abilities + 1);
    ReserveRoutineRuns(
        abilities, [this] { return CooldownRoutine(0); }, [this] { return EffectRoutine(0, {}, {}); },
        [this] { return SelectTargetRoutine(0, -1); });
}

void AbilityManager::InitDefaultIndicator() {
    const GameObject* authored = defaultIndicator.Get();
    if (authored == nullptr) return;
    const Transform& source = authored->GetTransform();
    GameObject& copy = Instantiate(*authored, source.GetPosition(), source.GetRotation(), &GetTransform());
    copy.SetActive(false);
    defaultIndicator = &copy;
}

std::vector<Ability>* AbilityManager::GetAbilityList() {
    AbilityManager* manager = instance.Get();
    return manager ? &manager->abilityList : nullptr;
}

int AbilityManager::GetAbilityCount() {
    const AbilityManager* manager = instance.Get();
    return manager ? static_cast<int>(manager->abilityList.size()) : 0;
}

float AbilityManager::GetEnergy() {
    const AbilityManager* manager = instance.Get();
    return manager ? manager->energy : 0.0f;
}

float AbilityManager::GetEnergyFull() {
    const AbilityManager* manager = instance.Get();
    return manager ? SaturatingAdd(manager->fullEnergy, PerkManager::GetEnergyCapModifier()) : 0.0f;
}

float AbilityManager::GetEnergyRate() {
    const AbilityManager* manager = instance.Get();
    return manager ? SaturatingAdd(manager->energyRate, PerkManager::GetEnergyRegenModifier()) : 0.0f;
}

bool AbilityManager::IsSelectingTarget() {
    const AbilityManager* manager = instance.Get();
    return manager != nullptr && manager->isSelectingTarget;
}

void AbilityManager::ExitSelectingTargetMode() {
    if (AbilityManager* manager = instance.Get()) manager->isSelectingTarget = false;
}

// The list an effect fills takes its room here: the pools fill as the scene's objects start, in the scene's order,
// and the first step comes after all of them, long before a first use in the middle of a wave.
void AbilityManager::FixedUpdate() {
    Engine::Current().GetPhysicsWorld().KeepRoomForEveryCollider(hitList);
    if (onlyChargeOnSpawn && !GameControl::IsGameStarted()) return;
    ChargeEnergy(Time::DeltaTime() * GetEnergyRate());
}

// The event fires on the step that reaches the cap, not on the steps that find it full.
void AbilityManager::ChargeEnergy(float amount) {
    const float cap = GetEnergyFull();
    if (energy >= cap) return;
    energy = std::min(SaturatingAdd(energy, amount), cap);
    if (energy == cap) Citadel::OnEnergyFull();
}

void AbilityManager::GainEnergy(int value) {
    if (AbilityManager* manager = instance.Get())
        manager->energy = std::min(SaturatingAdd(manager->energy, static_cast<float>(value)), GetEnergyFull());
}

void AbilityManager::AddNewAbility(const Ability& ab) {
    AbilityManager* manager = instance.Get();
    if (manager == nullptr) return;
    Ability& added = manager->abilityList.emplace_back(ab.Clone());
    added.Init(manager->GetTransform());
    Citadel::OnNewAbility(added);
}

float AbilityManager::GetAbilityCurrentCD(int index) {
    const std::vector<Ability>* list = GetAbilityList();
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size()) return 0;
    return (*list)[static_cast<size_t>(index)].currentCD;
}

int AbilityManager::GetAbilityIndex(const Ability& ability) {
    const std::vector<Ability>* list = GetAbilityList();
    if (list == nullptr) return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if (&(*list)[i] == &ability) return static_cast<int>(i);
    return -1;
}

std::string AbilityManager::SelectAbility(int ID, int pointerID) {
    (void)pointerID;  // the finger that aims is the one on the screen when the target is picked
    AbilityManager* manager = instance.Get();
    if (manager == nullptr || ID < 0 || static_cast<size_t>(ID) >= manager->abilityList.size()) return "";
    return manager->_SelectAbility(ID);
}

// A second selection replaces a running one: two selections moving two markers would share one flag.
std::string AbilityManager::_SelectAbility(int ID) {
    const Ability& ab = abilityList[static_cast<size_t>(ID)];
    spdlog::info("{}   {}", ab.name, ab.requireTargetSelection ? "True" : "False");
    if (const std::string_view refusal = ab.IsAvailable(); !refusal.empty()) return std::string(refusal);
    if (!ab.requireTargetSelection) {
        _ActivateAbility(ID, {0, 0, 0}, nullptr);
        return "";
    }
    if (selectionRoutine != 0) {
        StopRoutine(selectionRoutine);
        if (GameObject* marker = selectionMarker.Get()) marker->SetActive(false);
    }
    selectionRoutine = StartRoutine(SelectTargetRoutine(ID, Input::TouchCount() > 0 ? 0 : -1));
    return "";
}

void AbilityManager::ActivateAbility(Ability& ab, glm::vec3 pos, Unit* unit) {
    AbilityManager* manager = instance.Get();
    const int index = GetAbilityIndex(ab);
    if (manager != nullptr && index >= 0) manager->_ActivateAbility(index, pos, unit);
}

// Paid before the effect lands: an effect that reaches nobody is not refunded.
void AbilityManager::_ActivateAbility(int index, glm::vec3 pos, Ref<Unit> unit) {
    Ability& ab = abilityList[static_cast<size_t>(index)];
    energy = SaturatingAdd(energy, -ActivationPrice(ab));
    ab.Activate(pos);
    StartRoutine(CooldownRoutine(index));
    if (ab.useDefaultEffect) StartRoutine(EffectRoutine(index, pos, unit));
    Citadel::OnAbilityActivated(abilityList[static_cast<size_t>(index)]);
}

LayerMask AbilityManager::TargetMask(const Ability& ab) const {
    if (!ab.singleUnitTargeting) return maskAOE;
    // Flying creeps are creeps to aim at as much as those on the ground.
    const LayerMask creeps = LayerMask::Of(Citadel::GetLayerCreep()) | LayerMask::Of(Citadel::GetLayerCreepF());
    const LayerMask towers = LayerMask::Of(Citadel::GetLayerTower());
    switch (ab.targetType) {
        case _TargetType::Hostile:
            return maskAOE | creeps;
        case _TargetType::Friendly:
            return maskAOE | towers;
        case _TargetType::Hybrid:
            return maskAOE | creeps | towers;
    }
    return maskAOE;
}

// The default marker is sized to what the ability reaches: one build tile for a unit, the blast for an area.
GameObject* AbilityManager::Marker(const Ability& ab) const {
    if (GameObject* own = ab.indicator.Get()) return own;
    GameObject* marker = defaultIndicator.Get();
    if (marker == nullptr) return nullptr;
    const float tile =
        BuildManager::instance.Answer(1.0f, [](const BuildManager& build) { return build.GetGridSize(); });
    const float size = ab.singleUnitTargeting ? tile : 2 * ab.GetAOERadius();
    marker->GetTransform().SetLocalScale({size, size, size});
    return marker;
}

Routine AbilityManager::SelectTargetRoutine(int index, int pointerID) {
    co_await NextFrame();
    const Ability& chosen = abilityList[static_cast<size_t>(index)];
    const LayerMask mask = TargetMask(chosen);
    const bool singleUnit = chosen.singleUnitTargeting;
    selectionMarker = Marker(chosen);
    isSelectingTarget = true;
    Citadel::OnAbilityTargetSelectModeE(true);
    bool overInterface = true;  // the press that chose the ability is still on its button
    bool invalidPick = false;
    Ref<Unit> target;
    glm::vec3 point{0.0f};
    if (pointerID >= 0) co_await Until([pointerID] { return Citadel::IsTouchStarting(pointerID); });
    while (isSelectingTarget && !Input::GetKeyDown(_KeyCode::Escape)) {
        const Camera* camera = Camera::main();
        RaycastHit hit;
        if (!overInterface && camera != nullptr &&
            Physics::Raycast(camera->ScreenPointToRay(PointerPosition(pointerID)), Physics::kInfinity, mask, hit)) {
            point = hit.point;
            target.Reset();
            invalidPick = false;
            if (singleUnit) {
                target = hit.collider->GetGameObject().GetComponent<Unit>();
                if (Unit* picked = target.Get())
                    point = picked->GetPosition();
                else
                    invalidPick = true;
            }
        }
        GameObject* marker = selectionMarker.Get();
        if (marker != nullptr) {
            marker->GetTransform().SetPosition(point);
            marker->SetActive(true);
        }
        const bool confirmed = pointerID >= 0 ? Citadel::IsTouchEnding(pointerID) : Input::GetMouseButtonDown(0);
        if (pointerID < 0 && Input::GetMouseButtonDown(1)) break;
        if (confirmed && !overInterface) {
            // The pointer may have left every collider since it picked the unit, and the unit left play since
            // (killed, or its object back in the pool as a new life): such a pick is no pick.
            if (singleUnit && !target) invalidPick = true;
            if (!invalidPick) {
                _ActivateAbility(index, point, target);
                break;
            }
            // A miss keeps the selection running: the player aims again.
            Citadel::OnGameMessage(invalidTargetText);
        }
        overInterface = IsPointerOverInterface(pointerID);
        if (confirmed && pointerID >= 0) {
            co_await Until([pointerID] { return Citadel::IsTouchStarting(pointerID); });
            overInterface = true;
            continue;
        }
        co_await NextFrame();
    }
    co_await NextFrame();
    if (GameObject* marker = selectionMarker.Get()) marker->SetActive(false);
    selectionMarker.Reset();
    selectionRoutine = 0;
    isSelectingTarget = false;
    Citadel::OnAbilityTargetSelectModeE(false);
}

// Scaled frame time: the cooldown stands still while the battle is paused.
Routine AbilityManager::CooldownRoutine(int index) {
    abilityList[static_cast<size_t>(index)].currentCD = abilityList[static_cast<size_t>(index)].GetCooldown();
    while (abilityList[static_cast<size_t>(index)].currentCD > 0) {
        co_await NextFrame();
        abilityList[static_cast<size_t>(index)].currentCD -= Time::DeltaTime();
    }
    Citadel::OnAbilityReady(abilityList[static_cast<size_t>(index)]);
}

Routine AbilityManager::EffectRoutine(int index, glm::vec3 pos, Ref<Unit> target) {
    const bool aimedAtUnit = static_cast<bool>(target);
    co_await Seconds(abilityList[static_cast<size_t>(index)].effectDelay);
    const Ability& ab = abilityList[static_cast<size_t>(index)];
    // The kept list is taken for the while: an effect that set off another at once would find it empty rather
    // than have its units changed under it.
    std::vector<Unit*> units = std::move(hitList);
    units.clear();
    if (aimedAtUnit) {
        if (Unit* unit = target.Get()) units.push_back(unit);  // a target killed meanwhile is spared nothing
    } else {
        UnitsHit(ab, pos, units);
    }
    const AbilityEffect eff = ab.GetActiveEffect();
    // A picked unit takes both halves of the effect, whatever side it is on; in an area the layer decides.
    for (Unit* unit : units) {
        const int layer = unit->GetGameObject().layer;
        if (aimedAtUnit || OnCreepLayer(layer)) ApplyToCreep(*unit, eff);
        if (aimedAtUnit || layer == Citadel::GetLayerTower()) ApplyToTower(*unit, eff);
    }
    hitList = std::move(units);
}

// An ability without a target point reaches every unit of the map; one aimed at a point, those in its radius.
void AbilityManager::UnitsHit(const Ability& ab, glm::vec3 pos, std::vector<Unit*>& units) {
    const LayerMask mask = LayerMask::Of(Citadel::GetLayerTower()) | LayerMask::Of(Citadel::GetLayerCreep()) |
                           LayerMask::Of(Citadel::GetLayerCreepF());
    if (ab.requireTargetSelection) {
        Citadel::GetUnitInRange(pos, ab.GetAOERadius(), 0.0f, mask, units);
        return;
    }
    Engine::Current().Scenes().FindObjectsOfType(units);
    std::erase_if(units,
                  [&](const Unit* unit) { return unit->IsDestroyed() || !mask.Contains(unit->GetGameObject().layer); });
}

void AbilityManager::ApplyToCreep(Unit& creep, const AbilityEffect& eff) {
    if (eff.damageMax > 0) creep.ApplyDamage(Random::Range(eff.damageMin, eff.damageMax));
    if (creep.IsDestroyed()) return;
    if (eff.stunChance > 0 && eff.duration > 0 && Random::Value() < eff.stunChance) creep.ApplyStun(eff.duration);
    if (eff.slow.IsValid()) creep.ApplySlow(eff.slow);
    if (eff.dot.GetTotalDamage() > 0) creep.ApplyDot(eff.dot);
}

void AbilityManager::ApplyToTower(Unit& tower, const AbilityEffect& eff) {
    if (eff.duration > 0) {
        if (eff.damageBuff > 0) tower.ABBuffDamage(eff.damageBuff, eff.duration);
        if (eff.rangeBuff > 0) tower.ABBuffRange(eff.rangeBuff, eff.duration);
        if (eff.cooldownBuff > 0) tower.ABBuffCooldown(eff.cooldownBuff, eff.duration);
    }
    if (eff.HPGainMax > 0) tower.RestoreHP(Random::Range(eff.HPGainMin, eff.HPGainMax));
}

}  // namespace citadel
