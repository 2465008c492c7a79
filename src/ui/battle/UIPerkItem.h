#pragma once

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "ui/battle/UIButton.h"

namespace citadel {

// One perk's button in the perk menu, with its markers (selected, purchased, unavailable) and the connector that
// links it to the perk it follows in the tree.
class UIPerkItem : public UIButton {
public:
    explicit UIPerkItem(GameObject& obj);

    static UIPerkItem Clone(const GameObject& srcObj, const std::string& name);

    int32_t perkID = -1;
    Ref<GameObject> selectHighlight;
    Ref<GameObject> purchasedHighlight;
    Ref<GameObject> unavailableHighlight;
    Ref<GameObject> connector;
    Ref<GameObject> connectorBG;

protected:
    // Finds the markers; a connector with its background leaves the item for the item's parent, so that the
    // connector does not move or hide with the item, and starts hidden.
    void Init() override;
};

}  // namespace citadel
