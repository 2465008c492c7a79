/*
 * Listens for damage and gives each unit hit a bar from a pool of copies of the authored one.
 * `unitList` records which units are served, so a second hit brings no second bar. The entry goes
 * when the bar releases its unit through `RemoveUnit`, or at a later hit if the unit's object is
 * gone.
 */
#include "ui/battle/UIUnitOverlayManager.h"

#include <algorithm>
#include <string>

#include "battle/core/Citadel.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIUnitOverlay.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIUnitOverlayManager);

namespace {
bool HPOverlayEnabled() { return UIMainControl::EnableHPOverlay(); }
}  // namespace

void UIUnitOverlayManager::Fields(FieldVisitor& visitor) { visitor.Field("unitOverlayList", unitOverlayList); }

void UIUnitOverlayManager::Awake() {
    instance.Set(*this);
    if (unitOverlayList.empty() || !unitOverlayList.front()) {
        unitOverlayList.clear();  // nothing to copy: damaged units get no bar
        return;
    }
    const std::string prefix = unitOverlayList.front()->GetGameObject().name;
    while (unitOverlayList.size() < kPoolSize) UI::AddPoolCopy(unitOverlayList, prefix);
    // The template goes dark too, as it is itself the first bar of the pool.
    for (const Ref<UIUnitOverlay>& bar : unitOverlayList) bar->GetGameObject().SetActive(false);
    unitList.reserve(unitOverlayList.size());  // a unit is listed while it has a bar
}

void UIUnitOverlayManager::Start() {
    if (!HPOverlayEnabled()) GetGameObject().SetActive(false);
}

void UIUnitOverlayManager::OnDestroy() { instance.Clear(*this); }

void UIUnitOverlayManager::OnEnable() {
    damagedSub = Citadel::onUnitDamagedE.Subscribe([this](Unit& unit) { OnUnitDamaged(unit); });
}

void UIUnitOverlayManager::OnDisable() { damagedSub.Reset(); }

void UIUnitOverlayManager::OnUnitDamaged(Unit& unit) {
    if (!HPOverlayEnabled()) return;
    std::erase_if(unitList, [](const Ref<Unit>& listed) { return !listed; });  // their objects are gone
    if (HasBar(unit)) return;
    UIUnitOverlay* bar = FreeBar();
    if (bar == nullptr) return;
    // Listed only once a bar is found; otherwise a unit left without one would count as served at
    // its next hit.
    unitList.emplace_back(unit);
    bar->SetUnit(unit);
}

bool UIUnitOverlayManager::HasBar(const Unit& unit) const {
    return std::ranges::any_of(unitList, [&](const Ref<Unit>& listed) { return listed.Get() == &unit; });
}

UIUnitOverlay* UIUnitOverlayManager::FreeBar() {
    if (unitOverlayList.empty()) return nullptr;
    for (const Ref<UIUnitOverlay>& bar : unitOverlayList)
        if (bar && !bar->unit) return bar.Get();
    // With 20 bars in use, the 21st damaged unit adds one copy, which stays in the pool.
    UIUnitOverlay* added = UI::AddPoolCopy(unitOverlayList, unitOverlayList.front()->GetGameObject().name);
    unitList.reserve(unitOverlayList.size());
    return added;
}

void UIUnitOverlayManager::RemoveUnit(const Unit& unit) {
    // A bar may let go of its unit when the manager is already cleared.
    if (!instance) return;
    std::erase_if(instance->unitList, [&](const Ref<Unit>& listed) { return listed.Get() == &unit; });
}

}  // namespace citadel
