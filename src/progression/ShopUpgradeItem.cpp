/*
 * Fills one shop row from an upgrade and its saved level. The offer for the next level decides
 * what is for sale: without one, the product and price are emptied, the maxed text appears and the
 * buy button is hidden.
 */
#include "progression/ShopUpgradeItem.h"

#include <spdlog/fmt/fmt.h>

#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/UpgradeEffect.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ShopUpgradeItem);

void ShopUpgradeItem::Fields(FieldVisitor& visitor) {
    visitor.Field("titleText", titleText);
    visitor.Field("levelText", levelText);
    visitor.Field("nowText", nowText);
    visitor.Field("nextText", nextText);
    visitor.Field("priceText", priceText);
    visitor.Field("buyButton", buyButton);
}

void ShopUpgradeItem::Show(const ShopCatalog::Upgrade& upgrade, int level) {
    key = upgrade.key;
    // "GunRange" at level 3 asks for level 4 and gets "GunRange4" at 1120 Gear. At level 4 there
    // is no offer, as level 5 is past the last price.
    const std::optional<ShopCatalog::UpgradeOffer> next = ShopCatalog::Offer(upgrade, level + 1);
    nextProduct = next ? next->productId : "";
    if (titleText) titleText->text = upgrade.title;
    if (levelText) levelText->text = fmt::format("Level {} of {}", level, upgrade.MaxLevel());
    if (nowText) nowText->text = "Now: " + UpgradeEffect::Describe(upgrade.key, level);
    if (nextText)
        nextText->text =
            next ? fmt::format("Level {}: {}", next->level, UpgradeEffect::Describe(upgrade.key, next->level))
                 : maxedText;
    if (priceText) priceText->text = next ? fmt::format("{} Gear", next->price) : "";
    if (buyButton) buyButton->SetActive(next.has_value());
}

}  // namespace citadel
