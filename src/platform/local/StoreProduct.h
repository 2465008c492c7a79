#pragma once

#include <cstdint>
#include <string>

namespace citadel {

// Whether a bought product is used up by its grant (a pack of currency, an upgrade) or owned for good (the
// removal of advertisements), which a restore delivers again.
enum class _ProductType : int32_t { Consumable = 0, NonConsumable = 1 };

// One entry of the local store's catalogue, as a store console would list it.
struct StoreProduct {
    std::string id;
    std::string title;  // for the payment dialog
    _ProductType type = _ProductType::Consumable;
    // The virtual currency the product is paid in, charged from the store's funds; empty for real money.
    std::string currency;
    int price = 0;          // in `currency`
    std::string realPrice;  // the money price shown for a real-money product
};

}  // namespace citadel
