#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/abilities/Ability.h"
#include "battle/abilities/Perk.h"
#include "battle/abilities/PerkAbilityModifier.h"
#include "battle/abilities/PerkFPSWeaponModifier.h"
#include "battle/abilities/PerkTowerModifier.h"
#include "battle/units/Dot.h"
#include "battle/units/InstantKill.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// The battle's perks: the list the menu offers, whether one may be bought, its purchase and effect, the purchases
// remembered across battles in the preference store, and the bonus queries through which units, resources, life,
// energy and abilities read what was bought. Without a perk manager in the scene every query answers 0, an empty
// list or its argument unchanged, so everything keeps its base values. The queries are asked from the battle's
// lower folders (the unit model, the field, the resources), the one way up they may take besides the energy gain:
// perks are bought above everything they change, and the neutral answers keep those folders free of a manager.
class PerkManager : public Component {
    CITADEL_COMPONENT(PerkManager)
public:
    static constexpr const char* countKey = "Citadel_UnlockedPerkCount";
    static constexpr const char* idKeyPrefix = "Citadel_UnlockedPerk_ID_";
    static constexpr const char* unknownPerkText = "PerkID doesnt correspond to any perk in the list";
    static constexpr const char* fitCostText = "mod repetable perk";

    // The first manager to wake in the scene; a second one steps aside.
    static inline SceneSingleton<PerkManager> instance;

    int32_t perkPoint = 0;  // perks bought, each purchase counted
    std::vector<int32_t> unavailableIDList;
    std::vector<int32_t> availableIDList;
    std::vector<int32_t> purchasedIDList;
    std::vector<Perk> perkList;  // the battle's clones, in database order
    bool init = false;
    bool enableSave = true;
    bool enableLoad = true;

    std::vector<Ref<GameObject>> unlockedTowerList;  // tower templates the perks made buildable
    std::vector<Ability> unlockedAbilityList;
    std::vector<int32_t> unlockedWeaponList;  // first-person weapon ids

    int32_t lifeCap = 0;
    float lifeRegen = 0;
    int32_t lifeWaveClearedBonus = 0;
    // Per resource: regeneration per second, and fractions added to every gain, to kill bounties, to wave rewards
    // and to the yield of resource towers.
    std::vector<float> rscRegen;
    std::vector<float> rscGain;
    std::vector<float> rscCreepKilledGain;
    std::vector<float> rscWaveClearedGain;
    std::vector<float> rscRscTowerGain;
    float energyRegen = 0;
    float energyCap = 0;
    float energyCreepKilledBonus = 0;
    float energyWaveClearedBonus = 0;

    PerkTowerModifier emptyTowerModifier;
    PerkTowerModifier globalTowerModifier;
    std::vector<PerkTowerModifier> towerModifierList;
    PerkFPSWeaponModifier emptyFPSWeaponModifier;
    PerkFPSWeaponModifier globalFPSWeaponModifier;
    std::vector<PerkFPSWeaponModifier> FPSWeaponModifierList;
    PerkAbilityModifier emptyAbilityModifier;
    PerkAbilityModifier globalAbilityModifier;
    std::vector<PerkAbilityModifier> abilityModifierList;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnDestroy() override;

    // Called by game control when the battle wakes, before the build and ability managers: the perk list, and the
    // purchases of earlier battles applied again without paying.
    void Init();

    static bool IsOn() { return static_cast<bool>(instance); }
    static int GetPerkPoint();
    static std::vector<Perk>* GetPerkList();  // nullptr without a manager
    static Perk* GetPerk(int perkID);
    static std::string IsPerkAvailable(int perkID);
    static bool IsPerkPurchased(int perkID);
    static std::string PurchasePerk(int perkID, bool useRsc = true);
    // `perk` is an entry of the list.
    static std::string PurchasePerk(Perk& perk, bool useRsc = true);
    static std::vector<Ref<GameObject>> GetUnlockedTowerList();
    static std::vector<Ability> GetUnlockedAbilityList();
    static std::vector<int32_t> GetUnlockedWeaponList();
    // Forgets the purchases of earlier battles.
    static void ClearProgress();

    static int32_t GetLifeCapModifier();
    static int32_t GetLifeWaveClearedModifier();
    static float GetLifeRegenModifier();
    // One entry per resource (none without a manager): the manager's own lists, read on every kill, so they are
    // not copied. Valid until the next purchase.
    static const std::vector<float>& GetRscRegen();
    static const std::vector<float>& GetRscGain();
    static const std::vector<float>& GetRscTowerGain();
    static const std::vector<float>& GetRscCreepKilled();
    static const std::vector<float>& GetRscWaveCleared();
    static float GetEnergyRegenModifier();
    static float GetEnergyCapModifier();
    static float GetEnergyCreepKilledModifier();
    static float GetEnergyWaveClearedModifier();

    // Tower terms by tower template id: the global bonus plus that template's own. The Mul rule applies: HP,
    // shield, regeneration, damage, range and AOE radius are fractions added to 1; stagger, cooldown and reload
    // fractions are taken from 1; hit, dodge and the critical, shield-break and shield-pierce terms are added.
    static float GetTowerHP(int32_t prefabID);
    static float GetTowerHPRegen(int32_t prefabID);
    static float GetTowerHPStagger(int32_t prefabID);
    static float GetTowerShield(int32_t prefabID);
    static float GetTowerShieldRegen(int32_t prefabID);
    static float GetTowerShieldStagger(int32_t prefabID);
    static float GetTowerDamage(int32_t prefabID);
    static float GetTowerCD(int32_t prefabID);
    static float GetTowerClipSize(int32_t prefabID);
    static float GetTowerReloadDuration(int32_t prefabID);
    static float GetTowerRange(int32_t prefabID);
    static float GetTowerAOERadius(int32_t prefabID);
    static float GetTowerHit(int32_t prefabID);
    static float GetTowerDodge(int32_t prefabID);
    static float GetTowerCritChance(int32_t prefabID);
    static float GetTowerCritMultiplier(int32_t prefabID);
    static float GetTowerShieldBreakMultiplier(int32_t prefabID);
    static float GetTowerShieldPierceMultiplier(int32_t prefabID);
    // Fractions taken off the build and the upgrade price of a tower template.
    static float GetTowerBuildCost(int32_t prefabID);
    static float GetTowerUpgradeCost(int32_t prefabID);
    // Multiplier records of the tower effect bonuses.
    static Stun GetTowerStunMultiplier(int32_t prefabID);
    static Slow GetTowerSlowMultiplier(int32_t prefabID);
    static Dot GetTowerDotMultiplier(int32_t prefabID);
    static InstantKill GetTowerInstantKillMultiplier(int32_t prefabID);

    // Ability terms by ability id: the global bonus plus that ability's own.
    static float GetAbilityCost(int32_t abilityID);
    static float GetAbilityCooldown(int32_t abilityID);
    static float GetAbilityAOERadius(int32_t abilityID);
    static float GetAbilityDuration(int32_t abilityID);
    static float GetAbilityDamage(int32_t abilityID);
    static float GetAbilityStunChance(int32_t abilityID);
    static float GetAbilityDamageBuff(int32_t abilityID);
    static float GetAbilityRangeBuff(int32_t abilityID);
    static float GetAbilityCooldownBuff(int32_t abilityID);
    static float GetAbilityHPGain(int32_t abilityID);
    static Slow GetAbilitySlowMultiplier(int32_t abilityID);
    static Dot GetAbilityDotMultiplier(int32_t abilityID);

    // Kinds of record owner for the effect bonuses.
    static constexpr int32_t kTowerKind = 0;
    static constexpr int32_t kFPSWeaponKind = 1;
    static constexpr int32_t kAbilityKind = 2;

    // Each takes a copy of its owner's record and returns it with the perk bonus of owner `id` of `kind` applied.
    static Stun ModifyStunWithPerkBonus(Stun stun, int32_t id, int32_t kind = kTowerKind);
    static Slow ModifySlowWithPerkBonus(Slow slow, int32_t id, int32_t kind = kTowerKind);
    static Dot ModifyDotWithPerkBonus(Dot dot, int32_t id, int32_t kind = kTowerKind);
    static InstantKill ModifyInstantKillWithPerkBonus(InstantKill instantKill, int32_t id, int32_t kind = kTowerKind);

private:
    // The sum of one number of the global tower modifier and the template's own.
    static float TowerQuery(int32_t prefabID, float (*field)(const PerkTowerModifier&));
    static float AbilityQuery(int32_t abilityID, float (*field)(const PerkAbilityModifier&));
    // The instance's per-resource `list`, or an empty one without an instance.
    static const std::vector<float>& PerResource(std::vector<float> PerkManager::*list);

    struct StatBonus {
        const UnitStat& global;
        const UnitStat& own;
    };
    StatBonus StatModifiers(int32_t id, int32_t kind) const;
    const PerkTowerModifier& TowerModifier(int32_t prefabID) const;
    const PerkAbilityModifier& AbilityModifier(int32_t abilityID) const;
    Stun StunModifier(int32_t id, int32_t kind) const;
    Slow SlowModifier(int32_t id, int32_t kind) const;
    Dot DotModifier(int32_t id, int32_t kind) const;
    InstantKill InstantKillModifier(int32_t id, int32_t kind) const;

    std::string _PurchasePerk(Perk& perk, bool useRsc);
    // Everything a purchase does besides paying and applying: the kept list, the event, the prerequisites, the
    // point.
    void RecordPurchase(Perk& perk);
    void RestorePurchase(Perk& perk);
    void ApplyPerk(const Perk& perk);
    void GainRsc(const std::vector<float>& values);
    void UnlockTower(int32_t towerID);
    void UnlockAbility(int32_t abilityID);
    void FitResourceLists();
    void Save() const;
    void Load();

    std::vector<int> gainedRsc;  // a payout as it is paid, fitted with the lists per resource
};

}  // namespace citadel
