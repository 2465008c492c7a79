#pragma once

#include <optional>
#include <string>
#include <vector>

namespace citadel {

// What the shop sells and what each product grants: the permanent upgrades, paid with Gear from the store's funds
// of the currency "gear", and the real-money Gear packs and removal of advertisements. Product identifiers are
// compared exactly, letter case included.
class ShopCatalog {
public:
    static constexpr const char* kitCurrency = "gear";

    struct Upgrade {
        const char* key;          // the save key the level is kept under
        const char* title;        // for the player
        std::vector<int> prices;  // Gear, `prices[n - 1]` for level n
        int MaxLevel() const { return static_cast<int>(prices.size()); }
    };

    // One upgrade product: which key it sets, to which level, for how much.
    struct UpgradeOffer {
        const Upgrade* upgrade;
        int level;
        int price;
        std::string productId;
    };

    // A real-money product that adds Gear.
    struct GearProduct {
        const char* id;
        int gear;
        const char* message;    // shown once granted
        const char* realPrice;  // what the store would charge
    };

    // The 32 upgrades in the order of the save keys.
    static const std::vector<Upgrade>& Upgrades();
    // "GunRange" and 3 give "GunRange3"; "SlowAoe" is sold once and named without a digit.
    static std::string UpgradeProductId(const Upgrade& upgrade, int level);
    // The offer of level `level` of `upgrade`, none past its last level or below 1.
    static std::optional<UpgradeOffer> Offer(const Upgrade& upgrade, int level);
    // The upgrade product an identifier names, none for anything else.
    static std::optional<UpgradeOffer> FindUpgradeProduct(const std::string& productId);

    // The six packs, cheapest first.
    static const std::vector<GearProduct>& GearPacks();
    static const GearProduct& RemoveAds();
    static const GearProduct* FindGearPack(const std::string& productId);

    // Thousands marked with a full stop, as the shop's messages write them: 150000 is "150.000".
    static std::string FormatGear(int gear);
};

}  // namespace citadel
