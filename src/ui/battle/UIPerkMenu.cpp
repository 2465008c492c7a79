/*
 * Builds the perk menu from the battle's perk list, shows the selected perk's details and buys it
 * on request. On start it creates an item per perk, either from hand-placed buttons or by cloning
 * a template and laying the copies out as a tree. Taps change `selectID`, which the detail display
 * and the purchase both read; a successful purchase refreshes items and details. The static calls
 * reach the menu through `instance`, and opening and closing fade it by way of the main
 * controller.
 */
#include "ui/battle/UIPerkMenu.h"

#include <algorithm>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/PerkTreeLayout.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIPerkMenu);

namespace {

// Gives callers an empty list when the manager has none, so they can loop without a null check.
std::vector<Perk>& Perks() {
    static std::vector<Perk> none;
    std::vector<Perk>* list = PerkManager::GetPerkList();
    return list != nullptr ? *list : none;
}

// The tree hangs each perk below the first perk the database says it needs: bought prerequisites leave the
// battle's own list, but a perk's place must not move.
int32_t FirstPrerequisite(int32_t perkID) {
    // Yields -1 for an unknown perk or one without prerequisites; a perk needing 4 and then 7
    // hangs below 4.
    const Perk* authored = Citadel::GetDBPerk(perkID);
    return authored != nullptr && !authored->prereq.empty() ? authored->prereq.front() : -1;
}

void Place(GameObject* element, glm::vec2 lowerLeft, glm::vec2 size) {
    if (element == nullptr) return;
    if (RectTransform* rect = element->GetComponent<RectTransform>()) rect->PlaceInParent(lowerLeft, size);
}

}  // namespace

void UIPerkMenu::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("manuallySetupItem", manuallySetupItem);
    visitor.Field("treeRect", treeRect);
    visitor.Field("itemObj", itemObj);
    visitor.Field("lbPerkPoint", lbPerkPoint);
    visitor.Field("lbPerkName", lbPerkName);
    visitor.Field("lbPerkDesp", lbPerkDesp);
    visitor.Field("lbPerkReq", lbPerkReq);
    visitor.Field("costPanelObj", costPanelObj);
    visitor.Field("rscItemObj", rscItemObj);
    visitor.Field("butPurchaseObj", butPurchaseObj);
    visitor.Field("butCloseObj", butCloseObj);
}

// Registration and the canvas group come in the same call, so `Show` and `Hide`, which find the
// menu through `instance`, can use the group without testing it.
void UIPerkMenu::Awake() {
    instance.Set(*this);
    canvasGroup = &GetGameObject().GetOrAddComponent<CanvasGroup>();
}

void UIPerkMenu::OnDestroy() { instance.Clear(*this); }

void UIPerkMenu::OnEnable() {
    if (Button* button = butPurchaseObj ? butPurchaseObj->GetComponent<Button>() : nullptr)
        purchaseSub = button->onClick.Subscribe([this] { OnPurchaseButton(); });
    if (Button* button = butCloseObj ? butCloseObj->GetComponent<Button>() : nullptr)
        closeSub = button->onClick.Subscribe([] { UIMainControl::ClosePerkMenu(); });
}

void UIPerkMenu::OnDisable() {
    purchaseSub.Reset();
    closeSub.Reset();
}

// The menu waits hidden for the interface to open it, unless it was opened before its first frame (a perk shop).
void UIPerkMenu::Start() {
    // Items and price labels must exist before the two updates, which fill them in.
    CreateItems();
    if (rscItemObj) rscItemList = UI::CreateResourceItems(*rscItemObj);
    UpdateItems();
    UpdateDisplay();
    UIMainControl::ReserveFades(1);
    if (showing) return;
    canvasGroup->alpha = 0;
    GetGameObject().SetActive(false);
}

void UIPerkMenu::CreateItems() {
    if (!itemObj) return;
    const std::vector<Perk>& perks = Perks();
    if (manuallySetupItem) {
        // Hand-placed buttons pair with perks by position, so their order under the template's
        // parent must follow the perk list. Pairing stops at the shorter of the two.
        Transform& tree = itemObj->GetTransform().GetParent() ? *itemObj->GetTransform().GetParent() : GetTransform();
        for (size_t i = 0; i < tree.ChildCount() && i < perks.size(); ++i) {
            UIPerkItem& item = itemList.emplace_back(tree.GetChild(i).GetGameObject());
            item.perkID = perks[i].ID;
        }
    } else {
        if (perks.empty()) {
            itemObj->SetActive(false);
            return;
        }
        // Every copy is made before the template gives its connector away, so that each has its own.
        std::vector<GameObject*> objects{itemObj.Get()};
        for (size_t i = 1; i < perks.size(); ++i)
            objects.push_back(&UI::Clone(*itemObj, kItemName + std::to_string(i)));
        for (size_t i = 0; i < perks.size(); ++i) {
            UIPerkItem& item = itemList.emplace_back(*objects[i]);
            item.perkID = perks[i].ID;
        }
        LayOutTree();
    }
    for (UIPerkItem& item : itemList) {
        if (const Perk* perk = PerkManager::GetPerk(item.perkID); perk != nullptr && item.imgIcon)
            item.imgIcon->sprite = perk->icon;
        // Selection happens on press, not release. The handler passes the pressed object rather
        // than an index, and `OnItemButton` looks it up in the list.
        item.SetCallback(
            nullptr, nullptr, [this](GameObject* obj, int) { OnItemButton(obj); }, nullptr);
    }
    if (!itemList.empty() && itemList.front().selectHighlight) itemList.front().selectHighlight->SetActive(true);
}

// Ids, parents and the layout's cells run parallel to `itemList`, so index i means the same perk
// in each of them.
void UIPerkMenu::LayOutTree() {
    std::vector<int32_t> ids;
    std::vector<int32_t> parents;
    for (const UIPerkItem& item : itemList) {
        ids.push_back(item.perkID);
        parents.push_back(FirstPrerequisite(item.perkID));
    }
    const PerkTreeLayout layout(ids, parents);
    const glm::vec2 treeSize{static_cast<float>(layout.ColumnCount()) * kCellSize.x,
                             static_cast<float>(layout.RowCount()) * kCellSize.y};
    if (treeRect) treeRect->SetSizeDelta(treeSize);
    const auto centreOf = [&](const PerkTreeLayout::Cell& cell) {
        // Rows count downward while y grows upward, so the row is subtracted from the height: in a
        // tree of three rows, row 0 is centred 2.5 cells up and row 2 half a cell up. The column
        // gets no such half, as it is already taken as a centre.
        return glm::vec2(cell.column * kCellSize.x, treeSize.y - (static_cast<float>(cell.row) + 0.5f) * kCellSize.y);
    };
    for (size_t i = 0; i < itemList.size(); ++i) {
        const PerkTreeLayout::Cell& cell = layout.Cells()[i];
        const glm::vec2 centre = centreOf(cell);
        Place(itemList[i].rootObj.Get(), centre - kItemSize / 2.0f, kItemSize);
        // `parent` is an index into the cells, not a perk ID. A negative one marks a perk with
        // nothing to link to; hiding the background also hides the connector placed under it.
        if (cell.parent >= 0)
            LayOutConnector(itemList[i], centre, centreOf(layout.Cells()[static_cast<size_t>(cell.parent)]));
        else if (itemList[i].connectorBG)
            itemList[i].connectorBG->SetActive(false);
    }
}

// Up from the item to halfway, across, and on up to the perk it follows: three bars of each connector element,
// the background's wider so that it frames the lit line.
void UIPerkMenu::LayOutConnector(const UIPerkItem& item, glm::vec2 itemCentre, glm::vec2 parentCentre) {
    const float itemTop = itemCentre.y + kItemSize.y / 2;
    const float parentBottom = parentCentre.y - kItemSize.y / 2;
    const float middle = (itemTop + parentBottom) / 2;
    for (GameObject* element : {item.connectorBG.Get(), item.connector.Get()}) {
        if (element == nullptr || element->GetTransform().ChildCount() < 3) continue;
        const float w = element == item.connector.Get() ? kConnectorWidth : kConnectorBGWidth;
        Transform& bars = element->GetTransform();
        // The upright bars run half a width past the middle so that the corners are filled. With
        // the item's top at 100, the parent's bottom at 140 and a width of 4, the middle is 120:
        // this bar spans 100 to 122, the crossbar 118 to 122 and the last bar 118 to 140.
        Place(&bars.GetChild(0).GetGameObject(), {itemCentre.x - w / 2, itemTop}, {w, middle - itemTop + w / 2});
        const float left = std::min(itemCentre.x, parentCentre.x) - w / 2;
        // The extra width covers both uprights; when the item sits straight below its parent, the
        // crossbar shrinks to a square of side w and the line is straight.
        Place(&bars.GetChild(1).GetGameObject(), {left, middle - w / 2},
              {std::abs(parentCentre.x - itemCentre.x) + w, w});
        Place(&bars.GetChild(2).GetGameObject(), {parentCentre.x - w / 2, middle - w / 2},
              {w, parentBottom - middle + w / 2});
    }
}

void UIPerkMenu::UpdateItems() {
    for (UIPerkItem& item : itemList) {
        const Perk* perk = PerkManager::GetPerk(item.perkID);
        const bool purchased = perk != nullptr && perk->purchased;
        // `IsAvailable` answers with the reason a perk cannot be had, so empty means available. A
        // perk the manager does not know counts as neither purchased nor available and gets the
        // unavailable marker.
        const bool available = perk != nullptr && perk->IsAvailable().empty();
        if (item.purchasedHighlight) item.purchasedHighlight->SetActive(purchased);
        if (item.unavailableHighlight) item.unavailableHighlight->SetActive(!purchased && !available);
        if (item.connector) item.connector->SetActive(purchased);
    }
}

void UIPerkMenu::UpdateDisplay() {
    if (lbPerkPoint) lbPerkPoint->text = "Points: " + std::to_string(PerkManager::GetPerkPoint());
    // The cast turns a negative `selectID` into a huge number, so one comparison rejects both ends
    // of the range.
    const Perk* perk = static_cast<size_t>(selectID) < itemList.size()
                           ? PerkManager::GetPerk(itemList[static_cast<size_t>(selectID)].perkID)
                           : nullptr;
    // Without a selected perk the points are still refreshed, but the other texts keep what they
    // showed.
    if (perk == nullptr) return;
    if (lbPerkName) lbPerkName->text = perk->name;
    if (lbPerkDesp) lbPerkDesp->text = perk->desp;
    // A purchased perk shows no requirement, and the empty text alone must not make it buyable,
    // hence the separate `purchased` test below.
    const std::string requirement = perk->purchased ? "" : perk->IsAvailable();
    const bool buyable = !perk->purchased && requirement.empty();
    if (lbPerkReq) lbPerkReq->text = requirement;
    if (costPanelObj) costPanelObj->SetActive(buyable);
    if (buyable) ShowPrice(perk->cost);
    SetPurchaseButton(perk->purchased ? purchasedText : purchaseText, buyable);
}

void UIPerkMenu::ShowPrice(const std::vector<int32_t>& cost) {
    // Resources beyond the end of the cost list show 0: a cost of 30 and 10 over three labels
    // reads 30, 10, 0.
    for (size_t i = 0; i < rscItemList.size(); ++i)
        if (Text* label = rscItemList[i].label.Get()) label->text = std::to_string(i < cost.size() ? cost[i] : 0);
}

void UIPerkMenu::SetPurchaseButton(const std::string& text, bool interactable) {
    if (!butPurchaseObj) return;
    const UIButton button(*butPurchaseObj);
    if (button.label) button.label->text = text;
    if (button.button) button.button->interactable = interactable;
}

void UIPerkMenu::OnItemButton(GameObject* butObj) {
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (itemList[i].rootObj.Get() != butObj) continue;
        // The old highlight goes off before the new one comes on. In the reverse order, pressing
        // the item already selected would leave it unlit.
        if (static_cast<size_t>(selectID) < itemList.size() && itemList[static_cast<size_t>(selectID)].selectHighlight)
            itemList[static_cast<size_t>(selectID)].selectHighlight->SetActive(false);
        selectID = static_cast<int>(i);
        if (itemList[i].selectHighlight) itemList[i].selectHighlight->SetActive(true);
        UpdateDisplay();
        return;
    }
}

void UIPerkMenu::OnPurchaseButton() {
    if (static_cast<size_t>(selectID) >= itemList.size()) return;
    const std::string answer = PerkManager::PurchasePerk(itemList[static_cast<size_t>(selectID)].perkID, true);
    // A non-empty answer is the refusal, shown as a message while the menu stays as it was.
    if (!answer.empty()) {
        UIMessage::DisplayMessage(answer);
        return;
    }
    // The whole list is refreshed, not just the bought item, since a purchase can change which
    // other perks are available.
    UpdateItems();
    UpdateDisplay();
}

// False without a menu, and also once `DisableCloseButton` has switched the button off.
bool UIPerkMenu::CanClose() {
    return instance.Answer(false,
                           [](const UIPerkMenu& menu) { return menu.butCloseObj && menu.butCloseObj->IsActive(); });
}

bool UIPerkMenu::IsOn() {
    return instance.Answer(false, [](const UIPerkMenu& menu) { return menu.showing; });
}

void UIPerkMenu::Show() {
    instance.Tell([](UIPerkMenu& menu) {
        // Set before anything else so that `Start`, if it has yet to run, sees the menu as open
        // and does not hide it. Markers and details are then brought up to date before the fade
        // makes them visible.
        menu.showing = true;
        menu.UpdateItems();
        menu.UpdateDisplay();
        UIMainControl::FadeIn(*menu.canvasGroup, kFadeDuration, &menu.GetGameObject());
    });
}

void UIPerkMenu::Hide() {
    instance.Tell([](UIPerkMenu& menu) {
        // Cleared at once, so `IsOn` already answers false while the menu is still fading out.
        menu.showing = false;
        UIMainControl::FadeOut(*menu.canvasGroup, kFadeDuration, &menu.GetGameObject());
    });
}

void UIPerkMenu::DisableCloseButton() {
    instance.Tell([](UIPerkMenu& menu) {
        if (menu.butCloseObj) menu.butCloseObj->SetActive(false);
    });
}

}  // namespace citadel
