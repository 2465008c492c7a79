/*
 * Builds the shop screen from the catalogue and turns clicks into requests to the store. Tabs and
 * rows are copied from templates in Start, so their clicks are kept apart from those of the
 * buttons the scene already has. Buying does not touch the rows: the request goes to the store,
 * and when the listener reports a grant, Refresh reads the saved levels again. Rows, tabs and
 * catalogue are tied together by index alone.
 */
#include "progression/ShopMenu.h"

#include <spdlog/spdlog.h>

#include "platform/PurchaseKit.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "progression/IAPListener.h"
#include "progression/MenuButton.h"
#include "progression/ShopCatalog.h"
#include "progression/ShopUpgradeItem.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ShopMenu);

namespace {

// The tabs, each a run of the catalogue's upgrades (which follow the order of the save keys).
struct Tab {
    const char* title;
    size_t first;
    size_t count;
};
// Each entry is a title, the index of its first upgrade and how many follow from there. "Gun" with
// 2 and 4 covers indices 2 to 5, "GunRange" to "GunMiniStun". The runs touch without overlapping
// and add up to the 32 upgrades; a row outside every run would be hidden by each ShowTab.
constexpr Tab kTabs[] = {
    {"Gold mine", 0, 2}, {"Gun", 2, 4},    {"Slow", 6, 5},       {"Missile", 11, 5},
    {"Fire", 16, 4},     {"Laser", 20, 5}, {"Atom bomb", 25, 3}, {"Tree", 28, 4},
};
constexpr const char* noStoreText = "The store cannot be reached.";
const glm::vec4 kTabColor{0.32f, 0.35f, 0.42f, 1};
const glm::vec4 kShownTabColor{0.85f, 0.62f, 0.18f, 1};

// Without a save store each upgrade counts as level 0, so the rows offer level 1.
int SavedLevel(const char* key) {
    const SaveStore* save = SaveStore::Current();
    return save != nullptr ? save->LoadInt(key) : 0;
}

}  // namespace

void ShopMenu::Fields(FieldVisitor& visitor) {
    visitor.Field("listener", listener);
    visitor.Field("rowTemplate", rowTemplate);
    visitor.Field("rowGrid", rowGrid);
    visitor.Field("tabTemplate", tabTemplate);
    visitor.Field("tabGrid", tabGrid);
    visitor.Field("productButtons", productButtons);
    visitor.Field("restoreButton", restoreButton);
    visitor.Field("messageWindow", messageWindow);
    visitor.Field("messageCloseButton", messageCloseButton);
}

int ShopMenu::TabCount() const { return static_cast<int>(std::size(kTabs)); }

// The product name is copied into each handler, so a click does not depend on the entry in
// productButtons. WireMade comes last for the case of enabling again, when the tabs and rows
// already exist.
void ShopMenu::OnEnable() {
    for (const ShopProductButton& entry : productButtons)
        clicks.push_back(MenuButton::OnClick(entry.button, [this, product = entry.product] { Buy(product); }));
    clicks.push_back(MenuButton::OnClick(restoreButton, [this] { Restore(); }));
    clicks.push_back(MenuButton::OnClick(messageCloseButton, [this] {
        if (messageWindow) messageWindow->SetActive(false);
    }));
    if (IAPListener* shopListener = listener.Get()) granted = shopListener->onGranted.Subscribe([this] { Refresh(); });
    WireMade();
}

// The tabs and rows exist from the first Start on; until then there is nothing to wire.
void ShopMenu::WireMade() {
    // Both OnEnable and Start call this; clearing first keeps a tab or row from being subscribed
    // twice, which would send two purchases for one click.
    madeClicks.clear();
    for (size_t i = 0; i < tabs.size(); ++i)
        madeClicks.push_back(MenuButton::OnClick(tabs[i], [this, i] { ShowTab(static_cast<int>(i)); }));
    for (const Ref<ShopUpgradeItem>& ref : rows) {
        if (const ShopUpgradeItem* row = ref.Get())
            madeClicks.push_back(MenuButton::OnClick(row->buyButton, [this, ref] {
                // The product is asked for at the click, not when wiring, because Show replaces it
                // after a grant. A row wired while offering "GunRange1" must buy "GunRange2" once
                // level 1 is saved.
                if (const ShopUpgradeItem* clicked = ref.Get()) Buy(clicked->NextProduct());
            }));
    }
}

void ShopMenu::OnDisable() {
    clicks.clear();
    madeClicks.clear();
    granted.Reset();
}

// The copies must exist before WireMade can subscribe to them and before ShowTab can hide the rows
// of the other tabs.
void ShopMenu::Start() {
    LabelProducts();
    MakeTabs();
    MakeRows();
    WireMade();
    ShowTab(0);
}

void ShopMenu::LabelProducts() {
    for (const ShopProductButton& entry : productButtons) {
        if (!entry.label) continue;
        const bool removeAds = entry.product == ShopCatalog::RemoveAds().id;
        // The removal of advertisements is not in the pack list, so it is told apart first;
        // otherwise its button would be logged as unknown and left without a label.
        const ShopCatalog::GearProduct* product =
            removeAds ? &ShopCatalog::RemoveAds() : ShopCatalog::FindGearPack(entry.product);
        if (product == nullptr) {
            spdlog::warn("Shop button for \"{}\": the shop sells no such product", entry.product);
            continue;
        }
        const std::string gear = ShopCatalog::FormatGear(product->gear) + " Gear";
        // A pack gives two lines, "2.000 Gear" and "$0.99"; the removal of advertisements gives
        // three, "Remove ads", "+1.000 Gear" and "$2.99".
        entry.label->text = (removeAds ? "Remove ads\n+" + gear : gear) + "\n" + product->realPrice;
    }
}

void ShopMenu::MakeTabs() {
    if (!tabTemplate || !tabGrid) return;
    for (int i = 0; i < TabCount(); ++i) {
        GameObject& tab = Instantiate(*tabTemplate, &tabGrid->GetTransform());
        tab.name = kTabs[i].title;
        if (Text* text = tab.GetComponentInChildren<Text>()) text->text = kTabs[i].title;
        tabs.emplace_back(&tab);
    }
}

void ShopMenu::MakeRows() {
    if (!rowTemplate || !rowGrid) return;
    // Rows are appended in catalogue order because ShowTab and Refresh take row i to be upgrade i.
    for (const ShopCatalog::Upgrade& upgrade : ShopCatalog::Upgrades()) {
        GameObject& copy = Instantiate(*rowTemplate, &rowGrid->GetTransform());
        copy.name = upgrade.key;
        ShopUpgradeItem* row = copy.GetComponent<ShopUpgradeItem>();
        if (row == nullptr) continue;
        rows.emplace_back(row);
        row->Show(upgrade, SavedLevel(upgrade.key));
    }
}

void ShopMenu::ShowTab(int tab) {
    // A number out of range leaves the shown tab as it is, and keeps the kTabs lookup below within
    // bounds.
    if (tab < 0 || tab >= TabCount()) return;
    shownTab = tab;
    const Tab& shown = kTabs[tab];
    // The end of the run is exclusive: tab 2, "Slow", starts at 6 with 5 rows, so rows 6 to 10 are
    // active and row 11 is not.
    for (size_t i = 0; i < rows.size(); ++i)
        if (ShopUpgradeItem* row = rows[i].Get())
            row->GetGameObject().SetActive(i >= shown.first && i < shown.first + shown.count);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (Image* image = tabs[i] ? tabs[i]->GetComponent<Image>() : nullptr)
            image->color = static_cast<int>(i) == tab ? kShownTabColor : kTabColor;
}

// Rewrites the contents of all rows, hidden ones too, but not which rows are active, so the player
// stays on the same tab.
void ShopMenu::Refresh() {
    const std::vector<ShopCatalog::Upgrade>& upgrades = ShopCatalog::Upgrades();
    for (size_t i = 0; i < rows.size() && i < upgrades.size(); ++i)
        if (ShopUpgradeItem* row = rows[i].Get()) row->Show(upgrades[i], SavedLevel(upgrades[i].key));
}

// Only asks the store. No level is saved and no row changes here; that waits for the listener's
// onGranted.
void ShopMenu::Buy(const std::string& productId) {
    if (PurchaseKit* kit = Store()) kit->PurchaseProduct(productId);
}

void ShopMenu::Restore() {
    if (PurchaseKit* kit = Store()) kit->RestorePurchases();
}

PurchaseKit* ShopMenu::Store() const {
    PurchaseKit* kit = PurchaseKit::Current();
    // The message goes through the listener, so without one the player is told nothing. Buy and
    // Restore do nothing more when they get nullptr.
    if (kit == nullptr)
        if (IAPListener* shopListener = listener.Get()) shopListener->ShowMessage(noStoreText);
    return kit;
}

// Rows that no longer exist are left out, so a position in this list can differ from the index
// ShowTab uses.
std::vector<ShopUpgradeItem*> ShopMenu::Rows() const {
    std::vector<ShopUpgradeItem*> found;
    for (const Ref<ShopUpgradeItem>& row : rows)
        if (ShopUpgradeItem* item = row.Get()) found.push_back(item);
    return found;
}

std::vector<GameObject*> ShopMenu::Tabs() const {
    std::vector<GameObject*> found;
    for (const Ref<GameObject>& tab : tabs)
        if (GameObject* object = tab.Get()) found.push_back(object);
    return found;
}

}  // namespace citadel
