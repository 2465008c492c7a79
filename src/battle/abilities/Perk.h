#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/abilities/AbilityEffect.h"
#include "battle/abilities/PerkTowerModifier.h"
#include "battle/abilities/PerkType.h"
#include "battle/core/CitadelItem.h"
#include "battle/units/UnitStat.h"

namespace citadel {

// A permanent bonus bought in the perk menu. The database holds the authored records; a battle's perk manager
// works on clones, which also carry whether and how often they were bought.
class Perk : public CitadelItem {
public:
    static constexpr const char* purchasedText = "Purchased";

    std::string iconUnavailable;  // sprite names
    std::string iconPurchased;
    bool repeatable = false;
    bool purchased = false;  // never set for a repeatable perk
    int32_t purchasedCount = 0;
    _PerkType type = _PerkType::NewTower;
    std::vector<int32_t> cost;   // per resource; fitted to the battle's resources when the manager starts
    std::vector<int32_t> price;  // the cost as it is spent, which negates it; kept, so a purchase copies no list
    int32_t minLevel = 1;
    int32_t minWave = 0;  // current wave id + 1, at least 1
    int32_t minPerkPoint = 0;
    std::vector<int32_t> prereq;      // perks to buy first; an id leaves the list when that perk is bought
    std::vector<int32_t> itemIDList;  // the towers, abilities or weapons it refers to
    int32_t itemID = 0;
    float value = 0;
    float valueAlt = 0;                               // upper bound of a life gain
    std::vector<float> valueRscList;                  // per resource
    UnitStat stats = PerkTowerModifier::ZeroStats();  // bonuses for towers or weapons
    AbilityEffect effects;                            // bonuses for abilities
    float HP = 0;
    float HPRegen = 0;
    float HPStagger = 0;
    float shield = 0;
    float shieldRegen = 0;
    float shieldStagger = 0;
    float buildCost = 0;  // fractions taken off tower prices
    float upgradeCost = 0;
    float abCost = 0;  // fractions taken off ability costs and cooldowns, added to their radii
    float abCooldown = 0;
    float abAOERadius = 0;
    std::string desp;

    // What keeps the perk from being bought now, the first of the conditions in the order they are checked.
    enum class _Lock : int32_t { None = 0, Level = 1, Wave = 2, PerkPoint = 3, Prerequisite = 4 };
    _Lock GetLock() const;
    // "" when it may be bought now, else why not: the text of `GetLock()`. A player reads it; a bot that only asks
    // whether asks `GetLock()`, which builds no text.
    std::string IsAvailable() const;
    // Pays `cost` when `useRsc` and counts the purchase. "" on success, else the refusal; nothing changes then.
    std::string Purchase(bool useRsc);
    const std::vector<int32_t>& GetCost() const { return cost; }

    Perk Clone() const { return *this; }

    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
