#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class IAPListener;
class PurchaseKit;
class ShopUpgradeItem;
class Text;

// A shop button that buys one store product; its label is written from the catalogue.
struct ShopProductButton {
    Ref<GameObject> button;
    std::string product;
    Ref<Text> label;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("button", button);
        visitor.Field("product", product);
        visitor.Field("label", label);
    }
};

// The shop screen "ShopScreen": the permanent upgrades, one tab per tower line and one for the atom bomb, each row
// offering the next level; the Gear packs, the removal of advertisements and the restore of earlier purchases.
// Every purchase goes through the store; the rows follow what the listener granted.
class ShopMenu : public Component {
    CITADEL_COMPONENT(ShopMenu)
public:
    Ref<IAPListener> listener;
    Ref<GameObject> rowTemplate;
    Ref<GameObject> rowGrid;
    Ref<GameObject> tabTemplate;
    Ref<GameObject> tabGrid;
    std::vector<ShopProductButton> productButtons;
    Ref<GameObject> restoreButton;
    Ref<GameObject> messageWindow;
    Ref<GameObject> messageCloseButton;

    void Fields(FieldVisitor& visitor) override;

    void ShowTab(int tab);
    int ShownTab() const { return shownTab; }
    int TabCount() const;
    // The rows of every tab, in the order of the save keys.
    std::vector<ShopUpgradeItem*> Rows() const;
    std::vector<GameObject*> Tabs() const;
    void Buy(const std::string& productId);
    void Restore();

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void MakeTabs();
    void MakeRows();
    void WireMade();
    void LabelProducts();
    void Refresh();
    // The store, or nullptr after telling the player it cannot be reached.
    PurchaseKit* Store() const;

    std::vector<Ref<ShopUpgradeItem>> rows;
    std::vector<Ref<GameObject>> tabs;
    std::vector<Subscription> clicks;
    std::vector<Subscription> madeClicks;  // of the tabs and rows made in Start
    Subscription granted;
    int shownTab = 0;
};

}  // namespace citadel
