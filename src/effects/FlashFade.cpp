#include "effects/FlashFade.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(FlashFade);

void FlashFade::Fields(FieldVisitor& visitor) {
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
    visitor.Field("startScale", startScale, FieldRange::AtLeast(0));
    visitor.Field("endScale", endScale, FieldRange::AtLeast(0));
    visitor.Field("endColor", endColor);
}

// The authored look is read once, before any flash has changed it.
void FlashFade::Awake() {
    authoredScale = GetTransform().GetLocalScale();
    GetGameObject().ForEachComponentInChildren<MeshRenderer>(true, [this](MeshRenderer& mesh) {
        tints.push_back({&mesh, mesh.color});
        return true;
    });
}

void FlashFade::OnEnable() {
    TakeMeshes();
    elapsed = 0;
    Show(0);
}

// Each use from the pool is a new life that empties the last one's handles: the meshes are taken again, in the
// order found when created, and keep the colours read then.
void FlashFade::TakeMeshes() {
    size_t next = 0;
    GetGameObject().ForEachComponentInChildren<MeshRenderer>(true, [&](MeshRenderer& mesh) {
        if (next < tints.size()) tints[next++].mesh = &mesh;
        return next < tints.size();
    });
}

void FlashFade::Update() {
    elapsed += Time::DeltaTime();
    Show(Progress());
}

// Without a duration the flash is over as soon as it starts.
float FlashFade::Progress() const { return duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f; }

void FlashFade::Show(float progress) {
    const float growth = 1.0f - (1.0f - progress) * (1.0f - progress);
    GetTransform().SetLocalScale(authoredScale * glm::mix(startScale, endScale, growth));
    for (const Tint& tint : tints) {
        if (MeshRenderer* mesh = tint.mesh.Get()) {
            mesh->color = glm::mix(tint.authored, endColor, progress);
            mesh->SetEnabled(progress < 1.0f);
        }
    }
}

}  // namespace citadel
