/*
 * Sums purchased perks' stat bonuses for weapons, using the towers' addition.
 */
#include "battle/abilities/PerkFPSWeaponModifier.h"

#include "battle/abilities/Perk.h"

namespace citadel {

void PerkFPSWeaponModifier::Add(const Perk& perk) { PerkTowerModifier::AddStats(stats, perk.stats); }

}  // namespace citadel
