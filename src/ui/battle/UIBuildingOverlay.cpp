/*
 * Keeps a pool of sliders copied from one authored template and runs one coroutine for each
 * constructing or upgrading event. Awake fills the pool and hides it. While the component is
 * enabled, an event starts a routine that borrows an inactive bar, updates it every frame and
 * deactivates it when the work ends, which returns it to the pool. A bar's active flag is the only
 * record of whether it is in use.
 */
#include "ui/battle/UIBuildingOverlay.h"

#include <optional>
#include <string>

#include "battle/core/Citadel.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Slider.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIScreenPoint.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIBuildingOverlay);

void UIBuildingOverlay::Fields(FieldVisitor& visitor) { visitor.Field("buildingBarList", buildingBarList); }

void UIBuildingOverlay::Awake() {
    instance.Set(*this);
    if (buildingBarList.empty() || !buildingBarList.front()) {
        buildingBarList.clear();  // nothing to copy: construction shows no bar
        return;
    }
    const std::string prefix = buildingBarList.front()->GetGameObject().name;
    while (buildingBarList.size() < kPoolSize) UI::AddPoolCopy(buildingBarList, prefix);
    // The template is hidden too, since it doubles as the first bar of the pool.
    for (const Ref<Slider>& bar : buildingBarList) bar->GetGameObject().SetActive(false);
}

void UIBuildingOverlay::OnDestroy() { instance.Clear(*this); }

void UIBuildingOverlay::OnEnable() {
    constructingSub =
        Citadel::onTowerConstructingE.Subscribe([this](UnitTower& tower) { StartRoutine(BarRoutine(tower)); });
    upgradingSub = Citadel::onTowerUpgradingE.Subscribe([this](UnitTower& tower) { StartRoutine(BarRoutine(tower)); });
}

void UIBuildingOverlay::OnDisable() {
    constructingSub.Reset();
    upgradingSub.Reset();
}

// With all 20 pooled bars active, a 21st tower gets a fresh copy, which then stays in the pool.
// The list is empty when Awake found no template, and the result is then null.
Slider* UIBuildingOverlay::FreeBar() {
    if (buildingBarList.empty()) return nullptr;
    for (const Ref<Slider>& bar : buildingBarList)
        if (bar && !bar->GetGameObject().IsActiveSelf()) return bar.Get();
    return UI::AddPoolCopy(buildingBarList, buildingBarList.front()->GetGameObject().name);
}

Routine UIBuildingOverlay::BarRoutine(Ref<UnitTower> tower) {
    Ref<Slider> bar = FreeBar();
    if (!bar) co_return;
    // Claims the bar before the first suspension, so a routine started in the same frame picks
    // another one.
    bar->GetGameObject().SetActive(true);
    while (tower && !tower->IsDestroyed() && tower->IsConstructing()) {
        // The bar may have been destroyed while the routine was suspended, so it is tested again
        // after each frame.
        if (!bar) co_return;
        bar->SetValue(tower->GetBuildProgress());
        // When no canvas position comes back, the bar keeps its last place while its value still
        // advances.
        const glm::vec3 below{0, kOffsetBelowTower, 0};
        if (std::optional<glm::vec3> at = UIScreenPoint::CanvasPosition(tower->GetTransform().GetPosition(), below))
            bar->GetTransform().SetLocalPosition(*at);
        co_await NextFrame{};
    }
    if (bar) bar->GetGameObject().SetActive(false);
}

}  // namespace citadel
