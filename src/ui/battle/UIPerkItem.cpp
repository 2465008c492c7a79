/*
 * Extends a button with the perk markers found among its direct children. The constructor passes
 * the base the `Uninitialised` tag, so the whole chain of lookups runs once, from this class's
 * `Init`.
 */
#include "ui/battle/UIPerkItem.h"

#include "platform/engine/Transform.h"
#include "ui/battle/UI.h"

namespace citadel {

UIPerkItem::UIPerkItem(GameObject& obj) : UIButton(obj, Uninitialised{}) { UIPerkItem::Init(); }

UIPerkItem UIPerkItem::Clone(const GameObject& srcObj, const std::string& name) {
    return UIPerkItem(UI::Clone(srcObj, name));
}

void UIPerkItem::Init() {
    UIButton::Init();
    for (size_t i = 0; i < rootT().ChildCount(); ++i) {
        GameObject& child = rootT().GetChild(i).GetGameObject();
        if (child.name == "SelectHighlight")
            selectHighlight = &child;
        else if (child.name == "PurchasedHighlight")
            purchasedHighlight = &child;
        else if (child.name == "UnavailableHighlight")
            unavailableHighlight = &child;
        else if (child.name == "Connector")
            connector = &child;
        else if (child.name == "ConnectorBG")
            connectorBG = &child;
    }
    if (selectHighlight) selectHighlight->SetActive(false);
    // Runs after the loop because reparenting changes the child list being walked. The connector
    // goes under its background first, so moving the background out to the item's parent takes
    // both along.
    if (connector && connectorBG) {
        connector->GetTransform().SetParent(&connectorBG->GetTransform(), false);
        connectorBG->GetTransform().SetParent(rootT().GetParent(), false);
        connector->SetActive(false);
    }
}

}  // namespace citadel
