#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/abilities/Ability.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

class Unit;

// The battle's abilities and the energy that pays for them: energy grows by a rate up to a cap and by kills and
// cleared waves; the player picks an ability, aims it at the map with a marker, pays and the effect lands on the
// creeps and towers it reaches. One per battle scene; the static operations act on `instance` and, when the scene
// has none, answer as an empty manager would: no abilities, no energy, nothing selecting, every use ignored.
class AbilityManager : public Component {
    CITADEL_COMPONENT(AbilityManager)
public:
    static constexpr const char* invalidTargetText = "Invalid target for ability";

    static inline SceneSingleton<AbilityManager> instance;

    std::vector<int32_t> unavailableIDList;  // database abilities this battle does not offer
    std::vector<int32_t> availableIDList;    // database abilities it offers
    std::vector<Ability> abilityList;        // the battle's clones; the ability bar's button i is entry i
    Ref<GameObject> defaultIndicator;        // marker of abilities without their own; a copy under the manager
    bool isSelectingTarget = false;
    bool startWithFullEnergy = false;
    bool onlyChargeOnSpawn = false;  // no energy before the first wave is called
    float energyRate = 2;            // per second, before perks
    float fullEnergy = 100;          // cap before perks
    float energy = 0;
    LayerMask maskAOE;  // what a target ray may hit: platforms and terrain

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Called by game control when the battle wakes, after the perks: the battle's list from the database and the
    // perk unlocks, and the markers.
    void Init();

    static AbilityManager* GetInstance() { return instance.Get(); }
    static bool IsOn() { return static_cast<bool>(instance); }
    static std::vector<Ability>* GetAbilityList();  // nullptr without a manager
    static int GetAbilityCount();
    static float GetEnergy();
    static float GetEnergyFull();  // perks included
    static float GetEnergyRate();  // perks included
    static bool IsSelectingTarget();
    // The running target selection ends without a use.
    static void ExitSelectingTargetMode();
    // Uses entry `ID` of the list: at once, or after the player picked a target. "" when accepted, else the
    // refusal. The pointer is the one now on the screen, whatever `pointerID` says.
    static std::string SelectAbility(int ID, int pointerID = -1);
    // Pays for `ab` (an entry of the list) and fires it at `pos`, on `unit` when it targets one.
    static void ActivateAbility(Ability& ab, glm::vec3 pos, Unit* unit = nullptr);
    static void GainEnergy(int value);
    // Adds a clone of `ab`, unlocked during the battle.
    static void AddNewAbility(const Ability& ab);
    static float GetAbilityCurrentCD(int index);
    // The index of `ability` (an entry of the list) or -1.
    static int GetAbilityIndex(const Ability& ability);

private:
    std::string _SelectAbility(int ID);
    void _ActivateAbility(int index, glm::vec3 pos, Ref<Unit> unit);
    void InitDefaultIndicator();
    void ChargeEnergy(float amount);

    LayerMask TargetMask(const Ability& ab) const;
    GameObject* Marker(const Ability& ab) const;
    void ReserveAbilityRoutines();
    Routine SelectTargetRoutine(int index, int pointerID);
    Routine CooldownRoutine(int index);
    Routine EffectRoutine(int index, glm::vec3 pos, Ref<Unit> target);
    static void ApplyToCreep(Unit& creep, const AbilityEffect& eff);
    static void ApplyToTower(Unit& tower, const AbilityEffect& eff);
    // Into `units`, emptied first.
    static void UnitsHit(const Ability& ab, glm::vec3 pos, std::vector<Unit*>& units);

    RoutineId selectionRoutine = 0;
    Ref<GameObject> selectionMarker;  // the marker the running selection moves
    std::vector<Unit*> hitList;       // the units an effect reaches, kept from one effect to the next
};

}  // namespace citadel
