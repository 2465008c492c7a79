/*
 * Shows the rating offer and pays for it. `Awake` decides from the stored flag whether the offer
 * is visible, `Start` sets the reward label from the remote setting, and a click runs `RateBtn`,
 * which opens the store page, sets the flag and adds the Gear.
 */
#include "progression/RateScript.h"

#include <spdlog/spdlog.h>

#include "platform/OnlineCheck.h"
#include "platform/SaveStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"
#include "services/RemoteConfig.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RateScript);

namespace {

bool IsOnline() {
    const OnlineCheck* check = OnlineCheck::Current();
    return check != nullptr && check->IsOnline();
}

}  // namespace

void RateScript::Fields(FieldVisitor& visitor) {
    visitor.Field("Rate", Rate);
    visitor.Field("addd", addd);
    visitor.Field("TextGear", TextGear);
    visitor.Field("rateButton", rateButton);
    visitor.Field("storePageUrl", storePageUrl);
}

void RateScript::Awake() {
    const SaveStore* save = SaveStore::Current();
    // The offer is switched only when the flag exists and the device is online; otherwise it stays
    // as the scene has it. A stored 0 shows it, and the 1 written by `RateBtn` hides it.
    if (save != nullptr && save->HasKey(SaveKeys::rate) && IsOnline() && Rate)
        Rate->SetActive(save->LoadInt(SaveKeys::rate) == 0);
}

void RateScript::Start() {
    // Without a remote configuration at this moment the label keeps its authored state; it is not
    // asked for again here.
    if (!RemoteConfig::_Instance) {
        spdlog::info("not ready!");
        return;
    }
    const bool show = RemoteConfig::_Instance->ShowData();
    if (addd) addd->SetActive(show);
}

void RateScript::OnEnable() {
    rateClick = MenuButton::OnClick(rateButton, [this] { RateBtn(); });
}

void RateScript::OnDisable() { rateClick.Reset(); }

void RateScript::RateBtn() {
    if (!IsOnline()) return;
    Application::OpenURL(storePageUrl + Application::identifier);
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    // Lives until the method returns, so the flag and the payment belong to the same group.
    const SaveStore::Group group(save);
    save->SaveInt(1, SaveKeys::rate);
    if (Rate) Rate->SetActive(false);
    // Gear is added only to a balance that exists already: 1500 becomes 1700, while a missing key
    // is not created.
    if (!save->HasKey(SaveKeys::gear)) return;
    save->SaveInt(save->LoadInt(SaveKeys::gear) + reward, SaveKeys::gear);
    if (TextGear) TextGear->text = std::to_string(save->LoadInt(SaveKeys::gear));
}

}  // namespace citadel
