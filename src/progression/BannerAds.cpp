/*
 * Places a banner strip and decides whether it shows. Awake pins the strip to its anchor, then
 * Start reads the saved ads flag and asks for it to be shown or hidden. Later calls change one of
 * two separate flags, and Apply combines them into the strip's active state.
 */
#include "progression/BannerAds.h"

#include <spdlog/spdlog.h>

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(BannerAds);

void BannerAds::Fields(FieldVisitor& visitor) {
    visitor.Field("anchor", anchor);
    visitor.Field("banner", banner);
}

std::string BannerAds::sceneBannerId() const {
    const Scene* scene = GetGameObject().GetScene();
    return (scene ? scene->Name() : std::string()) + "_" + GetGameObject().name;
}

// Placed before the first layout of its canvas, as a network's banner view is placed when it is made.
void BannerAds::Awake() {
    GameObject* strip = banner.Get();
    RectTransform* rect = strip != nullptr ? strip->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) return;
    // Sharing one point between both anchors and the pivot keeps the strip's size independent of
    // its parent's, and the zero offset sets it flush against that edge or corner.
    const glm::vec2 corner = AnchorFraction(anchor);
    rect->SetAnchorMin(corner);
    rect->SetAnchorMax(corner);
    rect->SetPivot(corner);
    rect->SetAnchoredPosition(glm::vec2(0.0f));
}

void BannerAds::Start() {
    const SaveStore* save = SaveStore::Current();
    // Only a stored 1 hides the banner; a missing store, a missing key or another number shows it.
    if (save != nullptr && save->HasKey(SaveKeys::ads) && save->LoadInt(SaveKeys::ads) == 1) {
        spdlog::info(adsRemovedText);
        HideBanner();
        return;
    }
    ShowBanner();
}

void BannerAds::ShowBanner() {
    wanted = true;
    Apply();
}

void BannerAds::HideBanner() {
    wanted = false;
    Apply();
}

void BannerAds::MakeRoom(bool room) {
    makingRoom = room;
    Apply();
}

void BannerAds::Apply() {
    if (GameObject* strip = banner.Get()) strip->SetActive(wanted && !makingRoom);
}

}  // namespace citadel
