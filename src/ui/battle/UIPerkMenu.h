#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIObject.h"
#include "ui/battle/UIPerkItem.h"

namespace citadel {

class CanvasGroup;
class GameObject;
class RectTransform;
class Text;

// The perk shop: every perk of the perk manager as a button in a tree, each hanging below the perk it needs
// first, with the connectors lit once bought; the chosen perk's name, description, requirement or price, and the
// purchase button. The main interface opens and closes it (over a blurred, paused battle).
class UIPerkMenu : public Component {
    CITADEL_COMPONENT(UIPerkMenu)
public:
    static constexpr float kFadeDuration = 0.25f;  // real seconds
    static constexpr const char* kItemName = "PerkButton";
    static constexpr const char* purchaseText = "Purchase";
    static constexpr const char* purchasedText = "Purchased";
    static constexpr glm::vec2 kCellSize{84, 72};  // canvas units per tree cell
    static constexpr glm::vec2 kItemSize{64, 64};
    static constexpr float kConnectorWidth = 4;
    static constexpr float kConnectorBGWidth = 8;

    static inline SceneSingleton<UIPerkMenu> instance;

    bool manuallySetupItem = false;  // the items are authored with their perk ids and places
    // Authored: the tree the items hang in (with the template item), the labels, the price panel with its cost
    // item, and the purchase and close buttons.
    Ref<RectTransform> treeRect;
    Ref<GameObject> itemObj;
    Ref<Text> lbPerkPoint;
    Ref<Text> lbPerkName;
    Ref<Text> lbPerkDesp;
    Ref<Text> lbPerkReq;
    Ref<GameObject> costPanelObj;
    Ref<GameObject> rscItemObj;
    Ref<GameObject> butPurchaseObj;
    Ref<GameObject> butCloseObj;

    std::vector<UIPerkItem> itemList;
    std::vector<UIObject> rscItemList;
    int selectID = 0;  // index of the chosen item
    Ref<CanvasGroup> canvasGroup;

    void Fields(FieldVisitor& visitor) override;

    static bool IsOn();
    // Whether the close button (and so the back key) may close it.
    static bool CanClose();
    static void Show();
    static void Hide();
    // In a perk shop scene the menu is the whole screen and cannot be closed.
    static void DisableCloseButton();

    void OnItemButton(GameObject* butObj);
    void OnPurchaseButton();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void CreateItems();
    void LayOutTree();
    void LayOutConnector(const UIPerkItem& item, glm::vec2 itemCentre, glm::vec2 parentCentre);
    void UpdateItems();
    void UpdateDisplay();
    void ShowPrice(const std::vector<int32_t>& cost);
    void SetPurchaseButton(const std::string& text, bool interactable);

    bool showing = false;
    Subscription purchaseSub;
    Subscription closeSub;
};

}  // namespace citadel
