#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "ProgressionScene.h"
#include "app/LocalServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/local/LocalPurchaseKit.h"
#include "progression/IAPListener.h"
#include "progression/SaveKeys.h"
#include "progression/ShopCatalog.h"

namespace citadel::test {

// The shop's purchase path on the menus' services: the local store with the game's catalogue on the same save
// database, and a listener with its message window.
class ShopTestScene : public ProgressionScene {
public:
    explicit ShopTestScene(std::filesystem::path dataDir = {})
        : ProgressionScene("ShopScreen", _AdOutcome::Watch, std::move(dataDir)) {
        PurchaseKit::SetCurrent(&kit);
        window = &GameObject::Create("MessageWindow");
        window->SetActive(false);
        Text& text = window->AddComponent<Text>();
        listener = &Add<IAPListener>("Listener", [&](IAPListener& l) {
            l.messageWindow = *window;
            l.messageText = text;
        });
    }

    int Gear() const { return save.LoadInt(SaveKeys::gear); }
    void SetGear(int gear) {
        save.SaveInt(gear, SaveKeys::gear);
        kit.SetFunds(ShopCatalog::kitCurrency, gear);
    }
    // The message window's text, or empty while it is hidden.
    std::string Message() const { return window->IsActiveSelf() ? window->GetComponent<Text>()->text : std::string(); }
    void DismissMessage() { window->SetActive(false); }
    // Buys through the store's dialog, answered as the player would.
    void Buy(const std::string& productId, bool confirm = true) {
        kit.PurchaseProduct(productId);
        if (kit.DialogShowing()) kit.AnswerDialog(confirm);
    }

    LocalPurchaseKit kit{database, LocalServices::StoreCatalogue()};
    GameObject* window = nullptr;
    IAPListener* listener = nullptr;
};

}  // namespace citadel::test
