#include "progression/SaveNotice.h"

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "progression/BannerAds.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SaveNotice);

void SaveNotice::Fields(FieldVisitor& visitor) {
    visitor.Field("panel", panel);
    visitor.Field("message", message);
}

void SaveNotice::Start() {
    if (panel) panel->SetActive(false);
}

// Polled: a save can fail from any screen's code, and the store has no event for it.
void SaveNotice::Update() {
    const SaveStore* save = SaveStore::Current();
    const std::string problem = save != nullptr ? save->SaveProblem() : std::string();
    if (problem != shown) Show(problem);
}

void SaveNotice::Show(const std::string& problem) {
    shown = problem;
    if (panel) panel->SetActive(!problem.empty());
    if (message) message->text = problemPrefix + problem;
    if (BannerAds* ads = CanvasBanner()) ads->MakeRoom(!problem.empty());
}

// The banner is a sibling of the notice under their menu's canvas.
BannerAds* SaveNotice::CanvasBanner() const {
    const Transform* canvas = GetTransform().GetParent();
    if (canvas == nullptr) return nullptr;
    for (size_t i = 0; i < canvas->ChildCount(); ++i)
        if (BannerAds* ads = canvas->GetChild(i).GetGameObject().GetComponent<BannerAds>()) return ads;
    return nullptr;
}

}  // namespace citadel
