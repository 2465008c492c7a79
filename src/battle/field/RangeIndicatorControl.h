#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class UnitTower;

// Shows how far the selected tower reaches: a circle of its current range on the ground and, for a tower that scans
// in one direction, the two edges of its field of view along that direction. It also keeps the build manager's
// hover indicator under the pointer every frame. The indicators are plain render objects under this control, drawn
// as lines of thin flat boxes so that they hide nothing of the map; static entry points act on `instance` and do
// nothing in a scene without one.
class RangeIndicatorControl : public Component {
    CITADEL_COMPONENT(RangeIndicatorControl)
public:
    static constexpr int kRingSegments = 48;

    glm::vec4 rangeColor{0.35f, 0.75f, 1.0f, 1.0f};  // RGBA
    glm::vec4 coneColor{1.0f, 0.8f, 0.25f, 1.0f};
    float lineWidth = 0.12f;  // world units

    Ref<GameObject> rangeIndicator;  // stands on the tower; its children are the circle's segments
    Ref<GameObject> dirIndicator;    // stands on the tower, turned to the scan direction; its children are the edges

    static inline SceneSingleton<RangeIndicatorControl> instance;

    void Fields(FieldVisitor& visitor) override;
    // Scene initialisation, after every manager whose towers it may show.
    void Init();

    // The indicators follow `tower` (its range, and its scan direction when it has one) until it is hidden,
    // removed or deactivated; nullptr hides them.
    static void Show(UnitTower* tower);
    // Turns the cone when `tower` is the one shown.
    static void TurnDirection(const UnitTower& tower);
    // A tower leaving the map takes its indicators with it.
    static void TowerRemoved(const UnitTower& tower);
    static UnitTower* GetShownTower();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    GameObject& MakeLines(const char* name, int count, glm::vec4 color);
    void Follow(const UnitTower& tower);
    void LayOutRing(float range);
    void LayOutCone(float range, float fov);
    void SetShown(UnitTower* tower);
    static glm::vec3 PointerPosition();

    Ref<UnitTower> shownTower;
    float ringRange = -1;  // the range the circle was laid out for
    bool fpsMode = false;
    bool selectingTarget = false;
    Subscription fpsModeSub;
    Subscription selectingTargetSub;
};

}  // namespace citadel
