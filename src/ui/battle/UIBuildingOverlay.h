#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class Slider;
class UnitTower;

// Progress bars under towers being built or upgraded, one per tower for as long as its construction runs.
class UIBuildingOverlay : public Component {
    CITADEL_COMPONENT(UIBuildingOverlay)
public:
    static constexpr size_t kPoolSize = 20;
    static constexpr float kOffsetBelowTower = -20;  // screen pixels

    static inline SceneSingleton<UIBuildingOverlay> instance;

    std::vector<Ref<Slider>> buildingBarList;  // authored with the template as its only entry

    void Fields(FieldVisitor& visitor) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Slider* FreeBar();
    Routine BarRoutine(Ref<UnitTower> tower);

    Subscription constructingSub;
    Subscription upgradingSub;
};

}  // namespace citadel
