#include "battle/field/RangeIndicatorControl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/BuildManager.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RangeIndicatorControl);

namespace {

// Just above the tile, so the lines are never hidden in the platform's top face.
constexpr float kLift = 0.06f;
constexpr float kThickness = 0.03f;
// Neighbouring segments overlap a little so the circle has no gaps at its corners.
constexpr float kSegmentOverlap = 1.08f;
// Wider than this the two edges point backwards and say nothing about a direction.
constexpr float kMaxHalfFOV = 170.0f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void RangeIndicatorControl::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("rangeColor", rangeColor);
    visitor.Field("coneColor", coneColor);
    visitor.Field("lineWidth", lineWidth, FieldRange::AtLeast(0.01));
}

void RangeIndicatorControl::Init() {
    instance.Set(*this);
    rangeIndicator = &MakeLines("RangeIndicator", kRingSegments, rangeColor);
    dirIndicator = &MakeLines("DirectionIndicator", 2, coneColor);
}

// An inactive holder of `count` thin boxes, each laid out later along the line it belongs to.
GameObject& RangeIndicatorControl::MakeLines(const char* name, int count, glm::vec4 color) {
    GameObject& holder = GameObject::Create(name, &GetTransform());
    holder.SetActive(false);
    for (int i = 0; i < count; ++i) {
        MeshRenderer& renderer = GameObject::Create("Line", &holder.GetTransform()).AddComponent<MeshRenderer>();
        renderer.shape = _PrimitiveShape::Cube;
        renderer.color = color;
    }
    return holder;
}

void RangeIndicatorControl::OnEnable() {
    fpsModeSub = Citadel::onFPSModeE.Subscribe([this](bool flag) {
        fpsMode = flag;
        if (BuildManager* manager = BuildManager::instance.Get(); manager && flag) manager->ClearTileIndicator();
    });
    selectingTargetSub = Citadel::onAbilitySelectingTargetE.Subscribe([this](bool flag) { selectingTarget = flag; });
}

void RangeIndicatorControl::OnDisable() {
    fpsModeSub.Reset();
    selectingTargetSub.Reset();
}

void RangeIndicatorControl::OnDestroy() { instance.Clear(*this); }

// The hover indicator belongs to the map view: the first-person view has none, and while an ability is aimed the
// ability's own marker follows the pointer instead.
void RangeIndicatorControl::Update() {
    if (fpsMode || selectingTarget) return;
    if (BuildManager* manager = BuildManager::instance.Get()) manager->SetTileIndicator(PointerPosition());
}

// A finger when one is down, else the mouse.
glm::vec3 RangeIndicatorControl::PointerPosition() {
    const glm::vec2 pointer = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
    return {pointer.x, pointer.y, 0.0f};
}

// After everything moved: a preview being dragged, or a tower whose range grew with an upgrade or a buff.
void RangeIndicatorControl::LateUpdate() {
    const UnitTower* tower = shownTower.Get();
    if (tower == nullptr || !tower->GetGameObject().IsActive())
        SetShown(nullptr);
    else
        Follow(*tower);
}

void RangeIndicatorControl::Show(UnitTower* tower) {
    if (RangeIndicatorControl* control = instance.Get()) control->SetShown(tower);
}

void RangeIndicatorControl::SetShown(UnitTower* tower) {
    shownTower = tower;
    if (tower != nullptr) {
        Follow(*tower);
        return;
    }
    if (rangeIndicator) rangeIndicator->SetActive(false);
    if (dirIndicator) dirIndicator->SetActive(false);
}

void RangeIndicatorControl::TurnDirection(const UnitTower& tower) {
    RangeIndicatorControl* control = instance.Get();
    if (control != nullptr && control->shownTower == &tower) control->Follow(tower);
}

void RangeIndicatorControl::TowerRemoved(const UnitTower& tower) {
    RangeIndicatorControl* control = instance.Get();
    if (control != nullptr && control->shownTower == &tower) control->SetShown(nullptr);
}

UnitTower* RangeIndicatorControl::GetShownTower() {
    const RangeIndicatorControl* control = instance.Get();
    return control ? control->shownTower.Get() : nullptr;
}

// A tower that reaches nothing (a resource tower) shows nothing.
void RangeIndicatorControl::Follow(const UnitTower& tower) {
    const float range = tower.GetRange();
    const glm::vec3 ground = tower.GetPosition() + glm::vec3(0.0f, kLift, 0.0f);
    if (GameObject* ring = rangeIndicator.Get()) {
        ring->SetActive(range > 0);
        ring->GetTransform().SetPosition(ground);
        if (range != ringRange) LayOutRing(range);
    }
    if (GameObject* cone = dirIndicator.Get()) {
        cone->SetActive(range > 0 && tower.directionalTargeting);
        const glm::quat yaw = EulerDegrees(0.0f, tower.dirScanAngle, 0.0f);
        cone->GetTransform().SetPositionAndRotation(ground, tower.GetTransform().GetRotation() * yaw);
        LayOutCone(range, tower.dirScanFOV);
    }
}

// Each segment is a chord of the circle: centred on it, long along the tangent.
void RangeIndicatorControl::LayOutRing(float range) {
    ringRange = range;
    Transform& ring = rangeIndicator->GetTransform();
    const float chord = 2.0f * range * std::sin(glm::pi<float>() / kRingSegments) * kSegmentOverlap;
    for (size_t i = 0; i < ring.ChildCount(); ++i) {
        const glm::quat turn = glm::angleAxis(glm::two_pi<float>() * static_cast<float>(i) / kRingSegments, kUp);
        Transform& segment = ring.GetChild(i);
        segment.SetLocalPosition(turn * glm::vec3(0.0f, 0.0f, range));
        segment.SetLocalRotation(turn);
        segment.SetLocalScale({chord, kThickness, lineWidth});
    }
}

// The two edges run from the tower out to the range, half the field of view to either side of the direction.
void RangeIndicatorControl::LayOutCone(float range, float fov) {
    Transform& cone = dirIndicator->GetTransform();
    const float halfFOV = std::clamp(fov * 0.5f, 0.0f, kMaxHalfFOV);
    for (size_t i = 0; i < cone.ChildCount(); ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const glm::quat turn = glm::angleAxis(glm::radians(side * halfFOV), kUp);
        Transform& edge = cone.GetChild(i);
        edge.SetLocalPosition(turn * glm::vec3(0.0f, 0.0f, range * 0.5f));
        edge.SetLocalRotation(turn);
        edge.SetLocalScale({lineWidth, kThickness, range});
    }
}

}  // namespace citadel
