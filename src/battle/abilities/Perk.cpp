/*
 * Decides whether a perk can be bought, carries out the purchase and lists the fields of a perk's
 * record. `GetLock` tests the conditions in a fixed order and `IsAvailable` turns its answer into
 * the text a player reads. `Purchase` looks at an earlier purchase and at the price, not at the
 * lock, which lets the perk manager restore purchases of earlier battles whatever the present
 * level or wave.
 */
#include "battle/abilities/Perk.h"

#include <algorithm>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnManager.h"

namespace citadel {
namespace {

// Tower and ability perks name what they unlock or improve; the other kinds leave their list unread (weapons have
// no database to look in).
FieldProblem MissingItem(_PerkType type, const std::vector<int32_t>& ids) {
    // An empty problem means the list passes, so the kinds under `default` accept whatever ids
    // they hold.
    switch (type) {
        case _PerkType::NewTower:
        case _PerkType::TowerSpecific:
            return Citadel::FindMissingTower(ids);
        case _PerkType::NewAbility:
        case _PerkType::AbilitySpecific:
            return Citadel::FindMissingAbility(ids);
        default:
            return {};
    }
}

}  // namespace

Perk::_Lock Perk::GetLock() const {
    if (GameControl::GetLevelID() < minLevel) return _Lock::Level;
    // Before the first wave the id may be below 0, and the lower bound of 1 lets a perk with
    // `minWave` 1 through. With `minWave` 3 the wave id must have reached 2.
    if (std::max(SpawnManager::GetCurrentWaveID() + 1, 1) < minWave) return _Lock::Wave;
    if (PerkManager::GetPerkPoint() < minPerkPoint) return _Lock::PerkPoint;
    // The perk manager erases an id once that perk is bought, so what is left here is still
    // unbought.
    if (!prereq.empty()) return _Lock::Prerequisite;
    return _Lock::None;
}

std::string Perk::IsAvailable() const {
    switch (GetLock()) {
        case _Lock::None:
            return "";
        case _Lock::Level:
            return "Unlocked at level " + std::to_string(minLevel);
        case _Lock::Wave:
            return "Unlocked at Wave " + std::to_string(minWave);
        case _Lock::PerkPoint:
            return "Insufficient perk point";
        case _Lock::Prerequisite:
            break;
    }
    std::string names;
    // An id the manager has no perk for adds no name to the text.
    for (int32_t id : prereq)
        if (const Perk* required = PerkManager::GetPerk(id)) names += (names.empty() ? "" : ", ") + required->name;
    return "Require: " + names;
}

std::string Perk::Purchase(bool useRsc) {
    if (purchased) return purchasedText;
    if (useRsc) {
        // A price that does not fit the resources (-99) is refused as well: it could not be paid.
        const int lacking = ResourceManager::HasSufficientResource(cost);
        // Zero or more is the index of the first resource that falls short, and -1 means the price
        // can be paid.
        if (lacking >= 0)
            return "Insufficient " + ResourceManager::GetResourceList()[static_cast<size_t>(lacking)].name;
        if (lacking != -1) return "Insufficient Resource";
        price.assign(cost.begin(), cost.end());
        ResourceManager::SpendResource(price);
    }
    // Set only after the payment went through, so a refusal above leaves the perk as it was.
    if (!repeatable) purchased = true;
    purchasedCount += 1;
    return "";
}

// `purchased`, `purchasedCount` and `price` are not listed here: they are the battle's state, not
// part of the authored record.
void Perk::Fields(FieldVisitor& visitor) {
    const FieldRange nonNegative = FieldRange::AtLeast(0);
    CitadelItem::Fields(visitor);
    visitor.Field("iconUnavailable", iconUnavailable);
    visitor.Field("iconPurchased", iconPurchased);
    visitor.Field("repeatable", repeatable);
    visitor.Field("type", type);
    visitor.Field("cost", cost);
    visitor.Field("minLevel", minLevel, nonNegative);
    visitor.Field("minWave", minWave, nonNegative);
    visitor.Field("minPerkPoint", minPerkPoint, nonNegative);
    visitor.Field("prereq", prereq);
    visitor.Field("itemIDList", itemIDList);
    visitor.Check("itemIDList", [this] { return MissingItem(type, itemIDList); });
    visitor.Field("itemID", itemID);
    visitor.Field("value", value);
    visitor.Field("valueAlt", valueAlt);
    visitor.Field("valueRscList", valueRscList);
    visitor.Field("stats", stats);
    visitor.Field("effects", effects);
    visitor.Field("HP", HP);
    visitor.Field("HPRegen", HPRegen);
    visitor.Field("HPStagger", HPStagger);
    visitor.Field("shield", shield);
    visitor.Field("shieldRegen", shieldRegen);
    visitor.Field("shieldStagger", shieldStagger);
    visitor.Field("buildCost", buildCost);
    visitor.Field("upgradeCost", upgradeCost);
    visitor.Field("abCost", abCost);
    visitor.Field("abCooldown", abCooldown);
    visitor.Field("abAOERadius", abAOERadius);
    visitor.Field("desp", desp);
}

}  // namespace citadel
