#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/EventList.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Ability;
class Perk;
class Unit;
class UnitCreep;
class UnitTower;

// The battle's static hub: events every component can raise or hear without knowing each other, the shared
// layer numbers and a few queries. Events outlive scenes, so components subscribe in `OnEnable` and
// unsubscribe in `OnDisable`; raising without listeners does nothing.
class Citadel {
public:
    Citadel() = delete;

    using GameMessageHandler = std::function<void(const std::string& msg)>;
    using LifeHandler = std::function<void(int value)>;  // signed change
    using FastForwardHandler = std::function<void(bool ff)>;
    using GameOverHandler = std::function<void(bool playerWon)>;
    using NewWaveHandler = std::function<void(int waveID)>;      // 1-based number of the wave just started
    using WaveClearedHandler = std::function<void(int waveID)>;  // 0-based wave id
    using EnableSpawnHandler = std::function<void()>;
    using SpawnTimerHandler = std::function<void(float time)>;  // seconds until the next wave
    using ResourceHandler = std::function<void(std::span<const int> changedValueList)>;
    using DragNDropHandler = std::function<void(bool flag)>;
    using NewBuildableTowerHandler = std::function<void(UnitTower& tower)>;
    using UnitDamagedHandler = std::function<void(Unit& unit)>;
    using CreepDestroyedHandler = std::function<void(UnitCreep& creep)>;
    using CreepDestinationHandler = std::function<void(UnitCreep& creep)>;
    using TowerConstructingHandler = std::function<void(UnitTower& tower)>;
    using TowerConstructedHandler = std::function<void(UnitTower& tower)>;
    using TowerUpgradingHandler = std::function<void(UnitTower& tower)>;
    using TowerUpgradedHandler = std::function<void(UnitTower& tower)>;
    using TowerSoldHandler = std::function<void(UnitTower& tower)>;
    using TowerDestroyedHandler = std::function<void(UnitTower& tower)>;
    using NewAbilityHandler = std::function<void(Ability& ability)>;
    using AbilityActivatedHandler = std::function<void(Ability& ability)>;
    using AbilityTargetSelectModeHandler = std::function<void(bool flag)>;
    using AbilityReadyHandler = std::function<void(Ability& ability)>;
    using EnergyFullHandler = std::function<void()>;
    using FPSModeHandler = std::function<void(bool flag)>;
    using FPSShootHandler = std::function<void()>;
    using FPSReloadHandler = std::function<void(bool flag)>;
    using FPSSwitchWeaponHandler = std::function<void()>;
    using OnFPSSwitchCamHandler = std::function<void()>;
    using PerkPurchasedHandler = std::function<void(Perk& perk)>;
    using PerkPointHandler = std::function<void()>;

    static inline EventList<const std::string&> onGameMessageE;
    static inline EventList<int> onLifeE;
    static inline EventList<bool> onFastForwardE;
    static inline EventList<bool> onGameOverE;
    static inline EventList<int> onNewWaveE;
    static inline EventList<int> onWaveClearedE;
    static inline EventList<> onEnableSpawnE;
    static inline EventList<float> onSpawnTimerE;
    static inline EventList<std::span<const int>> onResourceE;
    static inline EventList<bool> onDragNDropE;
    static inline EventList<UnitTower&> onNewBuildableTowerE;
    static inline EventList<Unit&> onUnitDamagedE;
    static inline EventList<UnitCreep&> onCreepDestroyedE;
    static inline EventList<UnitCreep&> onCreepDestinationE;
    static inline EventList<UnitTower&> onTowerConstructingE;
    static inline EventList<UnitTower&> onTowerConstructedE;
    static inline EventList<UnitTower&> onTowerUpgradingE;
    static inline EventList<UnitTower&> onTowerUpgradedE;
    static inline EventList<UnitTower&> onTowerSoldE;
    static inline EventList<UnitTower&> onTowerDestroyedE;
    static inline EventList<Ability&> onNewAbilityE;
    static inline EventList<Ability&> onAbilityActivatedE;
    static inline EventList<bool> onAbilitySelectingTargetE;
    static inline EventList<Ability&> onAbilityReadyE;
    static inline EventList<> onEnergyFullE;
    static inline EventList<bool> onFPSModeE;
    static inline EventList<> onFPSShootE;
    static inline EventList<bool> onFPSReloadE;
    static inline EventList<> onFPSSwitchWeaponE;
    static inline EventList<> onFPSSwitchCameraE;
    static inline EventList<Perk&> onPerkPurchasedE;
    static inline EventList<> onPerkPointE;

    static void OnGameMessage(const std::string& msg) { onGameMessageE.Raise(msg); }
    static void OnLife(int value) { onLifeE.Raise(value); }
    static void OnFastForward(bool ff) { onFastForwardE.Raise(ff); }
    static void OnGameOver(bool playerWon) { onGameOverE.Raise(playerWon); }
    static void OnNewWave(int waveID) { onNewWaveE.Raise(waveID); }
    static void OnWaveCleared(int waveID) { onWaveClearedE.Raise(waveID); }
    static void OnEnableSpawn() { onEnableSpawnE.Raise(); }
    static void OnSpawnTimer(float time) { onSpawnTimerE.Raise(time); }
    static void OnResource(std::span<const int> changedValueList) { onResourceE.Raise(changedValueList); }
    static void OnDragNDrop(bool flag) { onDragNDropE.Raise(flag); }
    static void OnNewBuildableTower(UnitTower& tower) { onNewBuildableTowerE.Raise(tower); }
    static void OnUnitDamaged(Unit& unit) { onUnitDamagedE.Raise(unit); }
    static void OnUnitCreepDestroyed(UnitCreep& creep) { onCreepDestroyedE.Raise(creep); }
    static void OnCreepDestination(UnitCreep& creep) { onCreepDestinationE.Raise(creep); }
    static void OnTowerConstructing(UnitTower& tower) { onTowerConstructingE.Raise(tower); }
    static void OnTowerConstructed(UnitTower& tower) { onTowerConstructedE.Raise(tower); }
    static void OnTowerUpgrading(UnitTower& tower) { onTowerUpgradingE.Raise(tower); }
    static void OnTowerUpgraded(UnitTower& tower) { onTowerUpgradedE.Raise(tower); }
    static void OnTowerSold(UnitTower& tower) { onTowerSoldE.Raise(tower); }
    static void OnUnitTowerDestroyed(UnitTower& tower) { onTowerDestroyedE.Raise(tower); }
    static void OnNewAbility(Ability& ability) { onNewAbilityE.Raise(ability); }
    static void OnAbilityActivated(Ability& ability) { onAbilityActivatedE.Raise(ability); }
    static void OnAbilityTargetSelectModeE(bool flag) { onAbilitySelectingTargetE.Raise(flag); }
    static void OnAbilityReady(Ability& ability) { onAbilityReadyE.Raise(ability); }
    static void OnEnergyFull() { onEnergyFullE.Raise(); }
    static void OnFPSMode(bool flag) { onFPSModeE.Raise(flag); }
    static void OnFPSShoot() { onFPSShootE.Raise(); }
    static void OnFPSReload(bool flag) { onFPSReloadE.Raise(flag); }
    static void OnFPSSwitchWeapon() { onFPSSwitchWeaponE.Raise(); }
    static void OnFPSSwitchCamera() { onFPSSwitchCameraE.Raise(); }
    static void OnPerkPurchased(Perk& perk) { onPerkPurchasedE.Raise(perk); }
    static void OnPerkPoint() { onPerkPointE.Raise(); }

    // Loads the item databases of the current content root, so a battle reads them when its scene starts rather
    // than at its first build. `Content` holds them: later calls, and later battles, share what the first one
    // loaded until the content root is set again.
    static void InitDB();
    // Copies of the database lists: callers may reorder or shorten them freely.
    static std::vector<Ability> GetAbilityDBList();
    static std::vector<Perk> GetPerkDBList();
    // The first entry with that id (a tower template's id, an ability's or perk's `ID`); empty / nullptr when
    // none has it.
    static Ref<GameObject> GetDBTower(int id);
    static const Ability* GetDBAbility(int id);
    static const Perk* GetDBPerk(int id);
    // Content that names towers, abilities or perks by id (a perk's items, a level's exclusions) is checked against
    // the databases as it is read: an id naming nothing would drop out of the battle without a word. Each answers
    // the first id of `ids` the database lacks, or no problem when it holds them all.
    static FieldProblem FindMissingTower(const std::vector<int32_t>& ids);
    static FieldProblem FindMissingAbility(const std::vector<int32_t>& ids);
    static FieldProblem FindMissingPerk(const std::vector<int32_t>& ids);

    static int GetLayerCreep() { return 31; }
    static int GetLayerCreepF() { return 30; }
    static int GetLayerTower() { return 29; }
    static int GetLayerShootObject() { return 28; }
    static int GetLayerPlatform() { return 27; }
    static int GetLayerTerrain() { return 26; }
    static int GetLayerUI() { return 5; }

    // Live units whose position lies within `range` of `pos` (inclusive) and beyond `minRange` (exclusive),
    // in the physics engine's order. These make a new list each call, for callers outside the battle's frames.
    static std::vector<Unit*> GetUnitInRange(glm::vec3 pos, float range, LayerMask mask);
    static std::vector<Unit*> GetUnitInRange(glm::vec3 pos, float range, float minRange, LayerMask mask);
    // The same units into a list the caller keeps (cleared first), which is given room for every collider in
    // existence: towers scan many times a second, and their lists never grow once the pools are filled.
    static void GetUnitInRange(glm::vec3 pos, float range, float minRange, LayerMask mask, std::vector<Unit*>& into);

    // Screen position (x, y, 0) of the touch with that finger id; (0, -50, 0), off screen, when there is none.
    static glm::vec3 GetTouchPosition(int pointerID);
    static bool IsTouchStarting(int pointerID);
    static bool IsTouchEnding(int pointerID);
};

}  // namespace citadel
