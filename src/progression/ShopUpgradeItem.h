#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "progression/ShopCatalog.h"

namespace citadel {

class GameObject;
class Text;

// One row of the shop's upgrade list: an upgrade, the level bought, what it does now and what the next level
// would do, the next level's price and the button that buys it.
class ShopUpgradeItem : public Component {
    CITADEL_COMPONENT(ShopUpgradeItem)
public:
    static constexpr const char* maxedText = "Fully upgraded";

    Ref<Text> titleText;
    Ref<Text> levelText;
    Ref<Text> nowText;
    Ref<Text> nextText;
    Ref<Text> priceText;
    Ref<GameObject> buyButton;

    void Fields(FieldVisitor& visitor) override;

    // Shows `upgrade` at the saved `level`; the next level is offered only where the shop sells one.
    void Show(const ShopCatalog::Upgrade& upgrade, int level);
    // The product the buy button buys, or empty when there is no next level.
    const std::string& NextProduct() const { return nextProduct; }
    const std::string& Key() const { return key; }

private:
    std::string key;
    std::string nextProduct;
};

}  // namespace citadel
