#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class Unit;
class UIUnitOverlay;

// Hands a health bar to each damaged unit, one bar per unit, from a pool that grows when every bar is in use.
class UIUnitOverlayManager : public Component {
    CITADEL_COMPONENT(UIUnitOverlayManager)
public:
    static constexpr size_t kPoolSize = 20;

    static inline SceneSingleton<UIUnitOverlayManager> instance;

    std::vector<Ref<Unit>> unitList;                  // the units that have a bar
    std::vector<Ref<UIUnitOverlay>> unitOverlayList;  // authored with the template as its only entry

    void Fields(FieldVisitor& visitor) override;

    // A bar that let go of its unit takes it off the list, so its next damage brings a bar again.
    static void RemoveUnit(const Unit& unit);

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnUnitDamaged(Unit& unit);
    bool HasBar(const Unit& unit) const;
    UIUnitOverlay* FreeBar();

    Subscription damagedSub;
};

}  // namespace citadel
