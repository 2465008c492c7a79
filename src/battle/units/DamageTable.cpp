/*
 * Copies the stored armor and damage types into the scene's component and answers static lookups
 * from those copies. Awake publishes the component as the shared instance and fills its lists;
 * OnDestroy withdraws it. Every query goes through the two list getters, so without an instance
 * they all work on empty lists.
 */
#include "battle/units/DamageTable.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/units/DamageTableDB.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Content.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(DamageTable);

namespace {

// A short list would leave some damage type without a factor; the lookup then falls back to 1.
void CheckModifierCounts(const DamageTableDB& database) {
    for (const ArmorType& armor : database.armorTypeList) {
        if (armor.modifiers.size() == database.damageTypeList.size()) continue;
        spdlog::error("{}: armor type \"{}\" lists {} modifiers for {} damage types", DamageTableDB::resourcePath,
                      armor.name, armor.modifiers.size(), database.damageTypeList.size());
    }
}

}  // namespace

void DamageTable::Awake() {
    instance.Set(*this);
    LoadDatabase();
}

void DamageTable::OnDestroy() { instance.Clear(*this); }

void DamageTable::LoadDatabase() {
    const DamageTableDB& database = Content::Database<DamageTableDB>(DamageTableDB::resourcePath);
    CheckModifierCounts(database);
    armorTypeList = database.armorTypeList;
    damageTypeList = database.damageTypeList;
}

const std::vector<ArmorType>& DamageTable::GetAllArmorType() {
    // Static, so the reference handed out stays valid when there is no instance.
    static const std::vector<ArmorType> none;
    return instance ? instance->armorTypeList : none;
}

const std::vector<DamageType>& DamageTable::GetAllDamageType() {
    static const std::vector<DamageType> none;
    return instance ? instance->damageTypeList : none;
}

float DamageTable::GetModifier(int armorID, int dmgID) {
    const std::vector<ArmorType>& armorTypeList = GetAllArmorType();
    // Clamped before the cast: -1 turned into size_t would be huge and miss the table instead of
    // reading entry 0.
    const size_t armor = static_cast<size_t>(std::max(armorID, 0));
    const size_t damage = static_cast<size_t>(std::max(dmgID, 0));
    // Bounded by the damage type list, not the row: with 3 damage types a fourth modifier is
    // ignored here, while a row of 2 passes for id 2 and gets 1 below.
    if (armor >= armorTypeList.size() || damage >= GetAllDamageType().size()) return 1;
    const std::vector<float>& modifiers = armorTypeList[armor].modifiers;
    return damage < modifiers.size() ? modifiers[damage] : 1.0f;
}

const ArmorType* DamageTable::GetArmorTypeInfo(int ID) {
    const std::vector<ArmorType>& armorTypeList = GetAllArmorType();
    if (ID < 0 || static_cast<size_t>(ID) >= armorTypeList.size()) {
        spdlog::warn("ArmorType requested does not exist");
        return nullptr;
    }
    // Points into the instance's own list, so it must not be kept past a reload or the component's
    // destruction.
    return &armorTypeList[static_cast<size_t>(ID)];
}

const DamageType* DamageTable::GetDamageTypeInfo(int ID) {
    const std::vector<DamageType>& damageTypeList = GetAllDamageType();
    if (ID < 0 || static_cast<size_t>(ID) >= damageTypeList.size()) {
        spdlog::warn("DamageType requested does not exist");
        return nullptr;
    }
    return &damageTypeList[static_cast<size_t>(ID)];
}

}  // namespace citadel
