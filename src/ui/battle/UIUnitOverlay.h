#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;
class RectTransform;
class Slider;
class Unit;

// The health and shield bar over one damaged unit. It lets go of its unit once the unit is destroyed or back at
// full health and shield, checked after every frame so that a unit healed to full loses its bar the same frame.
class UIUnitOverlay : public Component {
    CITADEL_COMPONENT(UIUnitOverlay)
public:
    static constexpr float kHeightAboveUnit = 1;  // world units

    Ref<Unit> unit;
    Ref<Slider> sliderHP;
    Ref<Slider> sliderShield;
    Ref<GameObject> thisObj;
    Ref<RectTransform> rectT;

    void Fields(FieldVisitor& visitor) override;

    // Shows the bar over `newUnit`; the shield slider only for a unit that has a shield at all.
    void SetUnit(Unit& newUnit);

private:
    void Awake() override;
    void LateUpdate() override;

    bool UnitDone() const;
    void Release();
    void Follow(const Unit& target);
};

}  // namespace citadel
