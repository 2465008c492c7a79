/*
 * Keeps the shop's price lists in constant tables and translates between an upgrade level and its
 * product identifier. Offer is the bounds check in front of the price list, and FindUpgradeProduct
 * goes the other way by generating identifiers with UpgradeProductId, so both directions share one
 * naming rule. The tables are built on first use and live until the program ends, which is why
 * offers and pack lookups can hand out pointers into them.
 */
#include "progression/ShopCatalog.h"

#include <algorithm>
#include <cstdlib>

namespace citadel {

const std::vector<ShopCatalog::Upgrade>& ShopCatalog::Upgrades() {
    // The order is relied on elsewhere: ShopMenu picks the rows of a tab by index, so an entry
    // added in the middle shifts every later tab. The length of a price list is also the number of
    // levels, one for "SlowAoe" and five for "Laser1Kill".
    static const std::vector<Upgrade> upgrades = {
        {"GoldMine", "Gold mine yield", {900, 2000, 4100, 8500}},
        {"GoldCooldown", "Gold mine pace", {650, 1400, 3100, 7000}},
        {"GunRange", "Gun range", {100, 220, 580, 1120}},
        {"GunDamage", "Gun damage", {640, 1550, 3200, 6600}},
        {"GunCrit", "Gun critical hits", {380, 790, 1830, 4200}},
        {"GunMiniStun", "Gun stun", {460, 1050, 2600, 5830}},
        {"SlowRange", "Slow tower range", {80, 190, 410, 1050}},
        {"SlowCooldown", "Slow tower pace", {300, 650, 1380, 2920}},
        {"SlowDamage", "Slow tower strength", {750, 1550, 3850, 6800}},
        {"SlowTime", "Slow duration", {120, 320, 800, 2500}},
        {"SlowAoe", "Slow area", {10000}},
        {"MissileRange", "Missile range", {150, 240, 550, 1350}},
        {"MissileCooldown", "Missile pace", {440, 950, 2010, 4120}},
        {"MissileDamage", "Missile damage", {780, 1650, 3860, 7622}},
        {"MissileCrift", "Missile critical hits", {380, 880, 1950, 4400}},
        {"MissileStun", "Missile stun", {450, 920, 2100, 4850}},
        {"FireRange", "Fire range", {95, 220, 550, 1250}},
        {"FireDamage", "Fire damage", {820, 1750, 3970, 8400}},
        {"FireCrit", "Fire critical hits", {450, 950, 2250, 5150}},
        {"FireStun", "Fire stun", {430, 1050, 2200, 5250}},
        {"LaserRange", "Laser range", {90, 200, 550, 1350}},
        {"LaserCooldown", "Laser pace", {460, 1020, 2200, 4600}},
        {"LaserDamage", "Laser damage", {870, 1930, 4370, 9130}},
        {"LaserCrit", "Laser critical hits", {660, 1320, 2800, 5400}},
        {"Laser1Kill", "Laser instant kill", {800, 1900, 4100, 7800, 11000}},
        {"AtomTime", "Atom bomb recharge", {950, 2050, 4100, 8000}},
        {"AtomDamage", "Atom bomb damage", {1250, 2400, 4800, 10000}},
        {"AtomAoeRange", "Atom bomb blast", {650, 1400, 2900, 6100}},
        {"TreeRange", "Tree range", {350, 760, 1670, 3540}},
        {"TreeDamage", "Tree damage", {1050, 2450, 5865, 12500}},
        {"TreeCrit", "Tree critical hits", {775, 1540, 3285, 6750}},
        {"TreeStun", "Tree stun", {900, 1950, 4435, 9130}},
    };
    return upgrades;
}

// The level is not checked here; Offer and FindUpgradeProduct pass only levels from 1 to MaxLevel.
std::string ShopCatalog::UpgradeProductId(const Upgrade& upgrade, int level) {
    if (upgrade.MaxLevel() == 1) return upgrade.key;
    return upgrade.key + std::to_string(level);
}

std::optional<ShopCatalog::UpgradeOffer> ShopCatalog::Offer(const Upgrade& upgrade, int level) {
    // This has to come before the price is read: level 0 would become a huge index once cast to
    // size_t. For "GunRange", level 4 reads prices[3], which is 1120, and level 5 gives no offer.
    if (level < 1 || level > upgrade.MaxLevel()) return std::nullopt;
    return UpgradeOffer{&upgrade, level, upgrade.prices[static_cast<size_t>(level - 1)],
                        UpgradeProductId(upgrade, level)};
}

// Matching against every identifier the catalogue makes keeps "GunRange03", "gunrange3" and "SlowAoe1" out
// without rules of their own.
std::optional<ShopCatalog::UpgradeOffer> ShopCatalog::FindUpgradeProduct(const std::string& productId) {
    for (const Upgrade& upgrade : Upgrades()) {
        // The prefix test only saves building identifiers that cannot match; the full comparison
        // decides. "GunRange5" passes here, then equals none of "GunRange1" to "GunRange4" and
        // ends as no offer.
        if (!productId.starts_with(upgrade.key)) continue;
        for (int level = 1; level <= upgrade.MaxLevel(); ++level)
            if (UpgradeProductId(upgrade, level) == productId) return Offer(upgrade, level);
    }
    return std::nullopt;
}

const std::vector<ShopCatalog::GearProduct>& ShopCatalog::GearPacks() {
    static const std::vector<GearProduct> packs = {
        {"small_pack", 2000, "2.000 Gear were added to your balance!", "$0.99"},
        {"medium_pack", 5500, "5.500 Gear were added to your balance!", "$1.99"},
        {"big_pack", 12000, "12.000 Gear were added to your balance!", "$3.99"},
        {"xl_pack", 26000, "26.000 Gear were added to your balance!", "$7.99"},
        {"huge_pack", 70000, "70.000 Gear were added to your balance!", "$19.99"},
        {"ultra_pack", 150000, "150.000 Gear were added to your balance!", "$39.99"},
    };
    return packs;
}

// Kept apart from the packs, so FindGearPack("remove_ads") returns nullptr and a caller that
// accepts both has to test for this product itself.
const ShopCatalog::GearProduct& ShopCatalog::RemoveAds() {
    static const GearProduct removeAds{"remove_ads", 1000, "Ads Removed & 1.000 Gear were added to your balance!",
                                       "$2.99"};
    return removeAds;
}

const ShopCatalog::GearProduct* ShopCatalog::FindGearPack(const std::string& productId) {
    const std::vector<GearProduct>& packs = GearPacks();
    auto found = std::find_if(packs.begin(), packs.end(), [&](const GearProduct& p) { return productId == p.id; });
    return found != packs.end() ? &*found : nullptr;
}

std::string ShopCatalog::FormatGear(int gear) {
    // Widened before std::abs because the lowest int has no positive counterpart in int. The sign
    // is left out until the end, or -100 would be grouped as "-.100".
    std::string digits = std::to_string(std::abs(static_cast<long long>(gear)));
    // Going from right to left keeps the positions still to come valid after each insertion:
    // "1234567" becomes "1234.567" at 4, then "1.234.567" at 1. Stopping at 0 keeps "500" free of
    // a leading mark.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ".");
    return gear < 0 ? "-" + digits : digits;
}

}  // namespace citadel
