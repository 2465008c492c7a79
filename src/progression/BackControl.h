#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// The back key of a menu screen: it goes back to `LevelBack` unless a popup shows, and opens or closes the popup.
class BackControl : public Component {
    CITADEL_COMPONENT(BackControl)
public:
    Ref<GameObject> MessagePopup;
    std::string LevelBack;
    bool ShopPopup = false;
    bool _show = false;

    void Fields(FieldVisitor& visitor) override;

private:
    void Update() override;
};

}  // namespace citadel
