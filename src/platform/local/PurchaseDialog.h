#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class Text;

// The local store's payment sheet: the product, its price and two buttons. Nothing is charged in money on this
// machine; confirming is what paying would be.
class PurchaseDialog : public Component {
    CITADEL_COMPONENT(PurchaseDialog)
public:
    static constexpr const char* templateName = "UI/PurchaseDialog";

    Ref<Text> titleText;
    Ref<Text> priceText;
    Ref<GameObject> confirmButton;
    Ref<GameObject> cancelButton;

    void Fields(FieldVisitor& visitor) override;

    // `done(confirmed)` is called once, when the player answers; the dialog then removes itself.
    void Begin(const std::string& title, const std::string& price, std::function<void(bool)> done);
    void Answer(bool confirmed);

private:
    // A dialog taken away with its scene answers nothing: the player left without deciding.
    void OnDisable() override;

    std::function<void(bool)> onDone;
    Subscription confirmClick;
    Subscription cancelClick;
};

}  // namespace citadel
