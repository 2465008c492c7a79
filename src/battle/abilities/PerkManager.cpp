/*
 * Builds the battle's perks from the database, carries out purchases and answers what the bought
 * perks add up to. `Init` clones the perks on offer, fits the per-resource lists, loads the saved
 * ids and applies those purchases again. A new purchase is paid in `Perk::Purchase`, then
 * recorded, then applied: its values go into plain totals, a global modifier or a modifier for one
 * id. The static queries read these back, mostly as global plus specific, and give a neutral
 * answer such as zero or an empty list when the scene has no manager.
 */
#include "battle/abilities/PerkManager.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "battle/abilities/AbilityManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceDB.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/UnitTower.h"
#include "platform/PrefStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PerkManager);

namespace {

Stun WithBonus(Stun stun, const Stun& m) {
    stun.chance *= 1 + m.chance;
    stun.duration *= 1 + m.duration;
    return stun;
}

// A slow bonus lowers the multiplier: the slowed unit moves slower still.
Slow WithBonus(Slow slow, const Slow& m) {
    // A multiplier of 0.8 with a bonus of 0.25 becomes 0.8 * 0.75 = 0.6.
    slow.slowMultiplier *= 1 - m.slowMultiplier;
    slow.duration *= 1 + m.duration;
    return slow;
}

// Duration and value are scaled; the interval stays that of `dot`.
Dot WithBonus(Dot dot, const Dot& m) {
    dot.duration *= 1 + m.duration;
    dot.value *= 1 + m.value;
    return dot;
}

InstantKill WithBonus(InstantKill instantKill, const InstantKill& m) {
    instantKill.chance *= 1 + m.chance;
    instantKill.HPThreshold *= 1 + m.HPThreshold;
    return instantKill;
}

// The database stands in while the scene has no resource manager, so the lists can be sized in
// either case.
size_t ResourceCount() {
    return ResourceManager::instance ? ResourceManager::GetResourceList().size() : ResourceDB::Get().rscList.size();
}

// Entry i belongs to resource i. The totals grow when `values` is longer, and a shorter list adds
// to the leading entries only: {1, 2} plus {3} gives {4, 2}.
void AddPerResource(std::vector<float>& totals, const std::vector<float>& values) {
    if (totals.size() < values.size()) totals.resize(values.size(), 0.0f);
    for (size_t i = 0; i < values.size(); ++i) totals[i] += values[i];
}

// Finds the modifier whose `key` member equals `id`, or appends one with zero bonuses. The
// reference holds only until the list grows again, so use it at once, as `ApplyPerk` does.
template <class Modifier>
Modifier& SpecificModifier(std::vector<Modifier>& list, int32_t Modifier::*key, int32_t id) {
    for (Modifier& modifier : list)
        if (modifier.*key == id) return modifier;
    Modifier& created = list.emplace_back();
    created.*key = id;
    return created;
}

// The reading counterpart of `SpecificModifier`: an unknown id adds no entry but answers `empty`.
// The result refers to the list or to `empty`, so both must outlive its use.
template <class Modifier>
const Modifier& FindModifier(const std::vector<Modifier>& list, int32_t Modifier::*key, int32_t id,
                             const Modifier& empty) {
    for (const Modifier& modifier : list)
        if (modifier.*key == id) return modifier;
    return empty;
}

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void PerkManager::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("unavailableIDList", unavailableIDList);
    visitor.Check("unavailableIDList", [this] { return Citadel::FindMissingPerk(unavailableIDList); });
    visitor.Field("enableSave", enableSave);
    visitor.Field("enableLoad", enableLoad);
}

// The lists are fitted at once, so that a manager answers one value per resource even before it is initialised.
void PerkManager::Awake() {
    instance.Claim(*this);
    FitResourceLists();
}

const std::vector<float>& PerkManager::PerResource(std::vector<float> PerkManager::*list) {
    // Static, so that a reference can be returned even when there is no manager to own a list.
    static const std::vector<float> none;
    const PerkManager* manager = instance.Get();
    return manager != nullptr ? manager->*list : none;
}

void PerkManager::OnDestroy() { instance.Clear(*this); }

void PerkManager::Init() {
    // A manager that cannot claim the instance removes itself before it builds anything or touches
    // the saved progress.
    if (!instance.Claim(*this)) {
        Destroy(*this);
        return;
    }
    // Emptied first, so that a second call does not list the perks twice.
    perkList.clear();
    availableIDList.clear();
    // Clones keep the database order. Purchases change the clones' flags, prices and
    // prerequisites, while the database stays as authored for the next battle.
    for (const Perk& perk : Citadel::GetPerkDBList()) {
        if (Contains(unavailableIDList, perk.ID)) continue;
        perkList.push_back(perk.Clone());
        availableIDList.push_back(perk.ID);
    }
    // The global modifiers start from zero. The empty ones stay zero and are what a lookup returns
    // for an id without bonuses of its own.
    globalTowerModifier = emptyTowerModifier = {};
    globalFPSWeaponModifier = emptyFPSWeaponModifier = {};
    globalAbilityModifier = emptyAbilityModifier = {};
    // Has to follow the filling of `perkList`, whose costs it fits, and come before the purchases
    // are restored, since it sets the resource bonuses back to zero.
    FitResourceLists();
    spdlog::info(fitCostText);
    // Fills `purchasedIDList`, which the loop below tests. The perks are then restored in the
    // order of `perkList`, not in the order they were bought.
    Load();
    // Earlier purchases come back without a price; the managers that follow collect their unlocks themselves.
    for (Perk& perk : perkList)
        if (Contains(purchasedIDList, perk.ID)) RestorePurchase(perk);
    // Room for every perk on offer to be bought in the battle.
    purchasedIDList.reserve(purchasedIDList.size() + perkList.size());
    // Set last: until now `UnlockTower` and `UnlockAbility` only collected their unlocks, and from
    // here on they also pass them to the running managers.
    init = true;
}

// Gives each per-resource list one zero entry per resource, which wipes bonuses already summed, so
// it must not run once perks have been applied. Costs are padded or cut to the same length: with
// three resources {50} becomes {50, 0, 0}. Reserving `price` spares `Perk::Purchase` an
// allocation.
void PerkManager::FitResourceLists() {
    const size_t count = ResourceCount();
    for (std::vector<float>* list : {&rscRegen, &rscGain, &rscCreepKilledGain, &rscWaveClearedGain, &rscRscTowerGain})
        list->assign(count, 0.0f);
    gainedRsc.assign(count, 0);
    for (Perk& perk : perkList) {
        perk.cost.resize(count, 0);
        perk.price.reserve(count);
    }
}

// Writes the number of ids and then one numbered key per id. Nothing happens when saving is
// switched off or there is no store.
void PerkManager::Save() const {
    PrefStore* store = PrefStore::Current();
    if (!enableSave || store == nullptr) return;
    // `Load` reads as many entries as this count says, so keys beyond it are ignored.
    store->SetInt(countKey, static_cast<int>(purchasedIDList.size()));
    for (size_t i = 0; i < purchasedIDList.size(); ++i)
        store->SetInt(idKeyPrefix + std::to_string(i), purchasedIDList[i]);
}

void PerkManager::Load() {
    const PrefStore* store = PrefStore::Current();
    if (!enableLoad || store == nullptr) return;
    const int count = store->GetInt(countKey, 0);
    for (int i = 0; i < count; ++i) {
        // A missing entry reads as -1 and is skipped, as is an id already in the list; a gap in
        // the saved keys therefore does not stop the rest from loading.
        const int id = store->GetInt(idKeyPrefix + std::to_string(i), -1);
        if (id >= 0 && !Contains(purchasedIDList, id)) purchasedIDList.push_back(id);
    }
}

// Deletes the stored keys whatever `enableSave` and `enableLoad` say. Purchases already held in
// memory and their bonuses are not touched.
void PerkManager::ClearProgress() {
    PrefStore* store = PrefStore::Current();
    if (store == nullptr) return;
    // Read before its key is deleted, because it tells how many numbered keys there are.
    const int count = store->GetInt(countKey, 0);
    for (int i = 0; i < count; ++i) store->DeleteKey(idKeyPrefix + std::to_string(i));
    store->DeleteKey(countKey);
}

// The first argument of `Answer` is the result without a manager; the function is asked only when
// there is one. The queries below follow the same pattern.
int PerkManager::GetPerkPoint() {
    return instance.Answer(0, [](const PerkManager& manager) { return manager.perkPoint; });
}

std::vector<Perk>* PerkManager::GetPerkList() {
    PerkManager* manager = instance.Get();
    return manager ? &manager->perkList : nullptr;
}

// The pointer leads into the manager's `perkList` and holds until `Init` rebuilds that list. It is
// nullptr for an unknown id and without a manager.
Perk* PerkManager::GetPerk(int perkID) {
    std::vector<Perk>* list = GetPerkList();
    if (list == nullptr) return nullptr;
    for (Perk& perk : *list)
        if (perk.ID == perkID) return &perk;
    return nullptr;
}

// An empty string means the perk may be bought now, so an unknown id has to answer with a text.
std::string PerkManager::IsPerkAvailable(int perkID) {
    const Perk* perk = GetPerk(perkID);
    if (perk == nullptr) return std::string(unknownPerkText) + "   " + std::to_string(perkID);
    return perk->IsAvailable();
}

// False for a repeatable perk however often it was bought, since its `purchased` flag is never
// set.
bool PerkManager::IsPerkPurchased(int perkID) {
    const Perk* perk = GetPerk(perkID);
    return perk != nullptr && perk->purchased;
}

// Looks the id up among the battle's clones; a perk left out by `unavailableIDList` is unknown
// here.
std::string PerkManager::PurchasePerk(int perkID, bool useRsc) {
    Perk* perk = GetPerk(perkID);
    if (perk == nullptr) return unknownPerkText;
    return PurchasePerk(*perk, useRsc);
}

std::string PerkManager::PurchasePerk(Perk& perk, bool useRsc) {
    PerkManager* manager = instance.Get();
    if (manager == nullptr) return unknownPerkText;
    return manager->_PurchasePerk(perk, useRsc);
}

// The payment comes first, so a refusal returns before anything is recorded or applied. Once it
// succeeds, the two steps after it have no way to refuse.
std::string PerkManager::_PurchasePerk(Perk& perk, bool useRsc) {
    if (std::string refusal = perk.Purchase(useRsc); !refusal.empty()) return refusal;
    RecordPurchase(perk);
    ApplyPerk(perk);
    return "";
}

// Life and resources a perk pays out at once were paid in the battle that bought it: a later battle gets the perk
// back as bought, not the payout again (which would hand out "sixty gold at once" at the start of every battle).
void PerkManager::RestorePurchase(Perk& perk) {
    // Nothing is paid here, so the only possible refusal is that the perk already counts as
    // bought; returning then keeps its bonuses from being added twice.
    if (!perk.Purchase(false).empty()) return;
    RecordPurchase(perk);
    if (perk.type != _PerkType::GainLife && perk.type != _PerkType::GainRsc) ApplyPerk(perk);
}

void PerkManager::RecordPurchase(Perk& perk) {
    // Each id is held once, so a repeatable perk bought three times still takes one place in the
    // list and in the saved progress.
    if (!Contains(purchasedIDList, perk.ID)) purchasedIDList.push_back(perk.ID);
    Save();
    Citadel::OnPerkPurchased(perk);
    // Strikes the bought perk from the prerequisites of those still unbought. With {3, 5}, buying
    // 3 leaves {5}; buying 5 empties the list and lifts the prerequisite lock.
    for (Perk& other : perkList)
        if (!other.purchased) std::erase(other.prereq, perk.ID);
    // Every recorded purchase is worth one point, restored ones included, and `minPerkPoint` is
    // measured against this count. It is raised before `OnPerkPoint`, so a listener reading
    // `GetPerkPoint` sees the new number.
    perkPoint += 1;
    Citadel::OnPerkPoint();
}

// Adds the perk's values on each call without asking whether it was applied before. That is how a
// repeatable perk stacks, and why it must run once per purchase.
void PerkManager::ApplyPerk(const Perk& perk) {
    switch (perk.type) {
        case _PerkType::NewTower:
            // Only the first id is unlocked, and an empty list unlocks nothing.
            if (!perk.itemIDList.empty()) UnlockTower(perk.itemIDList.front());
            break;
        case _PerkType::NewAbility:
            if (!perk.itemIDList.empty()) UnlockAbility(perk.itemIDList.front());
            break;
        case _PerkType::NewFPSWeapon:
            if (!perk.itemIDList.empty() && !Contains(unlockedWeaponList, perk.itemIDList.front()))
                unlockedWeaponList.push_back(perk.itemIDList.front());
            break;
        case _PerkType::GainLife:
            // The amount is drawn between `value` and `valueAlt`, and the cast drops its fraction:
            // 7.9 gives 7 lives.
            GameControl::GainLife(static_cast<int>(Random::Range(perk.value, perk.valueAlt)));
            break;
        case _PerkType::LifeCap:
            // The fraction is dropped per perk, before adding: two perks of 2.5 raise the cap by
            // 4, not 5.
            lifeCap += static_cast<int32_t>(perk.value);
            // A gain of zero adds no life but sends `GameControl` through its life handling with
            // the raised cap already in place.
            GameControl::GainLife(0);
            break;
        case _PerkType::LifeRegen:
            lifeRegen += perk.value;
            break;
        case _PerkType::LifeWaveClearedBonus:
            lifeWaveClearedBonus += static_cast<int32_t>(perk.value);
            break;
        case _PerkType::GainRsc:
            // Paid out once, on the spot; the resource kinds below only raise totals that are read
            // later through the getters.
            GainRsc(perk.valueRscList);
            break;
        case _PerkType::RscRegen:
            AddPerResource(rscRegen, perk.valueRscList);
            break;
        case _PerkType::RscGain:
            AddPerResource(rscGain, perk.valueRscList);
            break;
        case _PerkType::RscCreepKilledGain:
            AddPerResource(rscCreepKilledGain, perk.valueRscList);
            break;
        case _PerkType::RscWaveClearedGain:
            AddPerResource(rscWaveClearedGain, perk.valueRscList);
            break;
        case _PerkType::RscResourceTowerGain:
            AddPerResource(rscRscTowerGain, perk.valueRscList);
            break;
        case _PerkType::Tower:
            globalTowerModifier.Add(perk);
            break;
        case _PerkType::TowerSpecific:
            // Each tower named gets the full bonus in its own modifier, which is created the first
            // time a perk names it.
            for (int32_t id : perk.itemIDList)
                SpecificModifier(towerModifierList, &PerkTowerModifier::prefabID, id).Add(perk);
            break;
        case _PerkType::Ability:
            globalAbilityModifier.Add(perk);
            break;
        case _PerkType::AbilitySpecific:
            for (int32_t id : perk.itemIDList)
                SpecificModifier(abilityModifierList, &PerkAbilityModifier::abilityID, id).Add(perk);
            break;
        case _PerkType::FPSWeapon:
            globalFPSWeaponModifier.Add(perk);
            break;
        case _PerkType::FPSWeaponSpecific:
            for (int32_t id : perk.itemIDList)
                SpecificModifier(FPSWeaponModifierList, &PerkFPSWeaponModifier::prefabID, id).Add(perk);
            break;
        case _PerkType::EnergyRegen:
            // The energy totals are kept as floats, so fractions add up: two perks of 0.5 raise
            // the rate by 1.
            energyRegen += perk.value;
            break;
        case _PerkType::EnergyIncreaseCap:
            energyCap += perk.value;
            break;
        case _PerkType::EnergyCreepKilledBonus:
            energyCreepKilledBonus += perk.value;
            break;
        case _PerkType::EnergyWaveClearedBonus:
            energyWaveClearedBonus += perk.value;
            break;
    }
}

// `gainedRsc` is zeroed and reused for each payout. Fractions are dropped, missing values pay
// nothing and surplus ones are ignored: with three resources {60.5, 10} pays {60, 10, 0}.
void PerkManager::GainRsc(const std::vector<float>& values) {
    gainedRsc.assign(ResourceCount(), 0);
    for (size_t i = 0; i < gainedRsc.size() && i < values.size(); ++i) gainedRsc[i] = static_cast<int>(values[i]);
    ResourceManager::GainResource(gainedRsc, {}, false);
}

// While the purchases of earlier battles are applied, the build manager has not collected its towers yet and
// takes the unlocks from the list itself.
void PerkManager::UnlockTower(int32_t towerID) {
    const Ref<GameObject> entry = Citadel::GetDBTower(towerID);
    UnitTower* tower = UnitTower::Of(entry);
    // The purchase is already recorded at this point, so an unknown tower is logged and skipped
    // while the perk still counts as bought.
    if (tower == nullptr) {
        spdlog::warn("perk unlocks tower {}, which the tower database does not hold", towerID);
        return;
    }
    // A second perk unlocking the same tower ends here, before the build manager could be given it
    // twice.
    if (std::find(unlockedTowerList.begin(), unlockedTowerList.end(), entry) != unlockedTowerList.end()) return;
    unlockedTowerList.push_back(entry);
    if (init && BuildManager::instance) BuildManager::instance->AddNewTower(*tower);
}

void PerkManager::UnlockAbility(int32_t abilityID) {
    const Ability* ability = Citadel::GetDBAbility(abilityID);
    if (ability == nullptr) {
        spdlog::warn("perk unlocks ability {}, which the ability database does not hold", abilityID);
        return;
    }
    // Compared by ID, because the list holds clones rather than the database's own records.
    for (const Ability& unlocked : unlockedAbilityList)
        if (unlocked.ID == abilityID) return;
    unlockedAbilityList.push_back(ability->Clone());
    // Once the battle runs, the ability manager has to be told as well; before that the clone in
    // the list is enough.
    if (init) AbilityManager::AddNewAbility(*ability);
}

// Returns a copy, so changing the result does not change what is unlocked. The ability and weapon
// lists below are handed out the same way.
std::vector<Ref<GameObject>> PerkManager::GetUnlockedTowerList() {
    return instance.Answer(std::vector<Ref<GameObject>>{},
                           [](const PerkManager& manager) { return manager.unlockedTowerList; });
}

std::vector<Ability> PerkManager::GetUnlockedAbilityList() {
    return instance.Answer(std::vector<Ability>{},
                           [](const PerkManager& manager) { return manager.unlockedAbilityList; });
}

std::vector<int32_t> PerkManager::GetUnlockedWeaponList() {
    return instance.Answer(std::vector<int32_t>{},
                           [](const PerkManager& manager) { return manager.unlockedWeaponList; });
}

// Zero without a manager, so the result can be added to the base cap unconditionally.
int32_t PerkManager::GetLifeCapModifier() {
    return instance.Answer(0, [](const PerkManager& manager) { return manager.lifeCap; });
}

int32_t PerkManager::GetLifeWaveClearedModifier() {
    return instance.Answer(0, [](const PerkManager& manager) { return manager.lifeWaveClearedBonus; });
}

float PerkManager::GetLifeRegenModifier() {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.lifeRegen; });
}

// A reference to the live list, whose entry i is the bonus of resource i. Without a manager it is
// empty, so check the size before indexing.
const std::vector<float>& PerkManager::GetRscRegen() { return PerResource(&PerkManager::rscRegen); }

const std::vector<float>& PerkManager::GetRscGain() { return PerResource(&PerkManager::rscGain); }

const std::vector<float>& PerkManager::GetRscCreepKilled() { return PerResource(&PerkManager::rscCreepKilledGain); }

const std::vector<float>& PerkManager::GetRscWaveCleared() { return PerResource(&PerkManager::rscWaveClearedGain); }

const std::vector<float>& PerkManager::GetRscTowerGain() { return PerResource(&PerkManager::rscRscTowerGain); }

float PerkManager::GetEnergyRegenModifier() {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.energyRegen; });
}

float PerkManager::GetEnergyCapModifier() {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.energyCap; });
}

float PerkManager::GetEnergyCreepKilledModifier() {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.energyCreepKilledBonus; });
}

float PerkManager::GetEnergyWaveClearedModifier() {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.energyWaveClearedBonus; });
}

// For a tower no perk names, this is the empty modifier, so callers can add its fields without a
// test.
const PerkTowerModifier& PerkManager::TowerModifier(int32_t prefabID) const {
    return FindModifier(towerModifierList, &PerkTowerModifier::prefabID, prefabID, emptyTowerModifier);
}

const PerkAbilityModifier& PerkManager::AbilityModifier(int32_t abilityID) const {
    return FindModifier(abilityModifierList, &PerkAbilityModifier::abilityID, abilityID, emptyAbilityModifier);
}

// Adds the bonus for all towers to that of this one: 0.2 global and 0.1 specific answer 0.3.
// `field` is a plain function pointer, so the lambdas passed to it cannot capture anything.
float PerkManager::TowerQuery(int32_t prefabID, float (*field)(const PerkTowerModifier&)) {
    return instance.Answer(0.0f, [&](const PerkManager& manager) {
        return field(manager.globalTowerModifier) + field(manager.TowerModifier(prefabID));
    });
}

// The same sum for abilities. For cost, cooldown and radius each half is the latest perk's
// fraction, as `PerkAbilityModifier::Add` overwrites those three.
float PerkManager::AbilityQuery(int32_t abilityID, float (*field)(const PerkAbilityModifier&)) {
    return instance.Answer(0.0f, [&](const PerkManager& manager) {
        return field(manager.globalAbilityModifier) + field(manager.AbilityModifier(abilityID));
    });
}

float PerkManager::GetTowerHP(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.HP; });
}
float PerkManager::GetTowerHPRegen(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.HPRegen; });
}
float PerkManager::GetTowerHPStagger(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.HPStagger; });
}
float PerkManager::GetTowerShield(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.shield; });
}
float PerkManager::GetTowerShieldRegen(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.shieldRegen; });
}
float PerkManager::GetTowerShieldStagger(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.shieldStagger; });
}
float PerkManager::GetTowerBuildCost(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.buildCost; });
}
float PerkManager::GetTowerUpgradeCost(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.upgradeCost; });
}
// The damage bonus is a single figure, read from `damageMin`.
float PerkManager::GetTowerDamage(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.damageMin; });
}
float PerkManager::GetTowerCD(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.cooldown; });
}
float PerkManager::GetTowerClipSize(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.clipSize; });
}
float PerkManager::GetTowerReloadDuration(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.reloadDuration; });
}
float PerkManager::GetTowerRange(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.range; });
}
float PerkManager::GetTowerAOERadius(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.aoeRadius; });
}
float PerkManager::GetTowerHit(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.hit; });
}
float PerkManager::GetTowerCritChance(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.crit.chance; });
}
float PerkManager::GetTowerCritMultiplier(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.crit.dmgMultiplier; });
}
// The summed bonus itself, 0 when no perk gives one, rather than a factor that starts at 1. The
// same goes for the shield pierce below.
float PerkManager::GetTowerShieldBreakMultiplier(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.shieldBreak; });
}
float PerkManager::GetTowerShieldPierceMultiplier(int32_t id) {
    return TowerQuery(id, [](const PerkTowerModifier& m) { return m.stats.shieldPierce; });
}
float PerkManager::GetAbilityCost(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.cost; });
}
float PerkManager::GetAbilityCooldown(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.cooldown; });
}
float PerkManager::GetAbilityAOERadius(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.aoeRadius; });
}
float PerkManager::GetAbilityDuration(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.duration; });
}
// As with towers, the lower bound stands for the whole bonus; `GetAbilityHPGain` likewise reads
// `HPGainMin`.
float PerkManager::GetAbilityDamage(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.damageMin; });
}
float PerkManager::GetAbilityStunChance(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.stunChance; });
}
float PerkManager::GetAbilityDamageBuff(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.damageBuff; });
}
float PerkManager::GetAbilityRangeBuff(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.rangeBuff; });
}
float PerkManager::GetAbilityCooldownBuff(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.cooldownBuff; });
}
float PerkManager::GetAbilityHPGain(int32_t id) {
    return AbilityQuery(id, [](const PerkAbilityModifier& m) { return m.effects.HPGainMin; });
}

// Towers have no dodge of their own to raise: the stat block carries none.
float PerkManager::GetTowerDodge(int32_t prefabID) {
    (void)prefabID;
    return 0.0f;
}

// Answers the summed bonus, with zeros for none. To get a finished stun, pass the base one to
// `ModifyStunWithPerkBonus`, which adds the 1 before multiplying.
Stun PerkManager::GetTowerStunMultiplier(int32_t prefabID) {
    return instance.Answer(Stun(0, 0),
                           [&](const PerkManager& manager) { return manager.StunModifier(prefabID, kTowerKind); });
}

Slow PerkManager::GetTowerSlowMultiplier(int32_t prefabID) {
    return instance.Answer(Slow(0, 0),
                           [&](const PerkManager& manager) { return manager.SlowModifier(prefabID, kTowerKind); });
}

Dot PerkManager::GetTowerDotMultiplier(int32_t prefabID) {
    return instance.Answer(Dot(0, 0, 0),
                           [&](const PerkManager& manager) { return manager.DotModifier(prefabID, kTowerKind); });
}

InstantKill PerkManager::GetTowerInstantKillMultiplier(int32_t prefabID) {
    return instance.Answer(InstantKill(0, 0), [&](const PerkManager& manager) {
        return manager.InstantKillModifier(prefabID, kTowerKind);
    });
}

Slow PerkManager::GetAbilitySlowMultiplier(int32_t abilityID) {
    return instance.Answer(Slow(0, 0),
                           [&](const PerkManager& manager) { return manager.SlowModifier(abilityID, kAbilityKind); });
}

Dot PerkManager::GetAbilityDotMultiplier(int32_t abilityID) {
    return instance.Answer(Dot(0, 0, 0),
                           [&](const PerkManager& manager) { return manager.DotModifier(abilityID, kAbilityKind); });
}

// `kind` tells what `id` refers to: a tower, an ability or a weapon. Global and own bonuses are
// summed before they are applied: a chance of 0.2 with 0.1 and 0.15 becomes 0.2 * 1.25 = 0.25.
// Without a manager the stun comes back unchanged.
Stun PerkManager::ModifyStunWithPerkBonus(Stun stun, int32_t id, int32_t kind) {
    return instance.Answer(stun,
                           [&](const PerkManager& manager) { return WithBonus(stun, manager.StunModifier(id, kind)); });
}

// Summing first matters here too: two slow bonuses of 0.1 scale the multiplier once by 0.8, not
// twice by 0.9, which would be 0.81.
Slow PerkManager::ModifySlowWithPerkBonus(Slow slow, int32_t id, int32_t kind) {
    return instance.Answer(slow,
                           [&](const PerkManager& manager) { return WithBonus(slow, manager.SlowModifier(id, kind)); });
}

Dot PerkManager::ModifyDotWithPerkBonus(Dot dot, int32_t id, int32_t kind) {
    return instance.Answer(dot,
                           [&](const PerkManager& manager) { return WithBonus(dot, manager.DotModifier(id, kind)); });
}

InstantKill PerkManager::ModifyInstantKillWithPerkBonus(InstantKill instantKill, int32_t id, int32_t kind) {
    return instance.Answer(instantKill, [&](const PerkManager& manager) {
        return WithBonus(instantKill, manager.InstantKillModifier(id, kind));
    });
}

// The global and the owner's own stat bonuses of a tower (kind 0) or a first-person weapon (kind 1).
PerkManager::StatBonus PerkManager::StatModifiers(int32_t id, int32_t kind) const {
    // Whatever is not a tower is looked up as a weapon, so the callers below deal with abilities
    // before they come here.
    if (kind == kTowerKind) return {globalTowerModifier.stats, TowerModifier(id).stats};
    const PerkFPSWeaponModifier& own =
        FindModifier(FPSWeaponModifierList, &PerkFPSWeaponModifier::prefabID, id, emptyFPSWeaponModifier);
    return {globalFPSWeaponModifier.stats, own.stats};
}

// Abilities carry their slow and damage over time in their effect record and have no stun or instant kill to raise.
Stun PerkManager::StunModifier(int32_t id, int32_t kind) const {
    // A zero bonus leaves the value as it is in `WithBonus`, where each factor becomes 1.
    if (kind == kAbilityKind) return Stun(0, 0);
    const StatBonus bonus = StatModifiers(id, kind);
    return Stun(bonus.global.stun.chance + bonus.own.stun.chance, bonus.global.stun.duration + bonus.own.stun.duration);
}

Slow PerkManager::SlowModifier(int32_t id, int32_t kind) const {
    // An ability's slow comes from the effect records, where `PerkAbilityModifier::Add` has
    // already counted the perk's effect duration into the slow's.
    if (kind == kAbilityKind) {
        const Slow& global = globalAbilityModifier.effects.slow;
        const Slow& own = AbilityModifier(id).effects.slow;
        return Slow(global.slowMultiplier + own.slowMultiplier, global.duration + own.duration);
    }
    const StatBonus bonus = StatModifiers(id, kind);
    return Slow(bonus.global.slow.slowMultiplier + bonus.own.slow.slowMultiplier,
                bonus.global.slow.duration + bonus.own.slow.duration);
}

Dot PerkManager::DotModifier(int32_t id, int32_t kind) const {
    // Shared by both branches and adds field by field: durations of 0.2 and 0.3 give 0.5.
    const auto sum = [](const Dot& a, const Dot& b) {
        return Dot(a.duration + b.duration, a.interval + b.interval, a.value + b.value);
    };
    if (kind == kAbilityKind) return sum(globalAbilityModifier.effects.dot, AbilityModifier(id).effects.dot);
    const StatBonus bonus = StatModifiers(id, kind);
    return sum(bonus.global.dot, bonus.own.dot);
}

InstantKill PerkManager::InstantKillModifier(int32_t id, int32_t kind) const {
    if (kind == kAbilityKind) return InstantKill(0, 0);
    const StatBonus bonus = StatModifiers(id, kind);
    // Chance and health threshold are summed separately, and `WithBonus` later scales each by its
    // own sum.
    return InstantKill(bonus.global.instantKill.chance + bonus.own.instantKill.chance,
                       bonus.global.instantKill.HPThreshold + bonus.own.instantKill.HPThreshold);
}

}  // namespace citadel
