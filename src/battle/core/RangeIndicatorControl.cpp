#include "battle/core/RangeIndicatorControl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/BuildManager.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RangeIndicatorControl);

namespace {

// Just above the tile, so the disc and the cone are never hidden in the platform's top face.
constexpr float kLift = 0.06f;
constexpr float kThickness = 0.02f;
// A cone much wider than this reads as a wall; such towers see nearly everything around them anyway.
constexpr float kMaxHalfFOV = 80.0f;
// The cone primitive points its tip up (+y); tipped forward-down, its tip sits on the tower and its base at the
// edge of the range, with its other radial axis becoming the flattened height.
const glm::quat kConeLaidFlat = EulerDegrees(-90.0f, 0.0f, 0.0f);

}  // namespace

void RangeIndicatorControl::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("rangeColor", rangeColor);
    visitor.Field("coneColor", coneColor);
}

void RangeIndicatorControl::Init() {
    instance = this;
    Transform& root = GetTransform();
    rangeIndicator = &MakeIndicator("RangeIndicator", root, _PrimitiveShape::Cylinder, rangeColor);
    dirIndicator = &GameObject::Create("DirectionIndicator", &root);
    dirIndicator->SetActive(false);
    coneIndicator = &MakeIndicator("ScanCone", dirIndicator->GetTransform(), _PrimitiveShape::Cone, coneColor);
    coneIndicator->SetActive(true);
}

GameObject& RangeIndicatorControl::MakeIndicator(const char* name, Transform& parent, _PrimitiveShape shape,
                                                 glm::vec4 color) {
    GameObject& indicator = GameObject::Create(name, &parent);
    MeshRenderer& renderer = indicator.AddComponent<MeshRenderer>();
    renderer.shape = shape;
    renderer.color = color;
    indicator.SetActive(false);
    return indicator;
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

void RangeIndicatorControl::OnDestroy() {
    if (instance == this) instance.Reset();
}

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
    if (rangeIndicator) rangeIndicator->SetActive(tower != nullptr);
    if (dirIndicator) dirIndicator->SetActive(tower != nullptr && tower->directionalTargeting);
    if (tower != nullptr) Follow(*tower);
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

// The cylinder primitive is two units high, hence the halved thickness; the cone's base is one unit across.
void RangeIndicatorControl::Follow(const UnitTower& tower) {
    const float range = tower.GetRange();
    const glm::vec3 ground = tower.GetPosition() + glm::vec3(0.0f, kLift, 0.0f);
    if (GameObject* disc = rangeIndicator.Get()) {
        disc->GetTransform().SetPosition(ground);
        disc->GetTransform().SetLocalScale({2.0f * range, kThickness * 0.5f, 2.0f * range});
    }
    GameObject* pivot = dirIndicator.Get();
    GameObject* cone = coneIndicator.Get();
    if (pivot == nullptr || cone == nullptr) return;
    const glm::quat yaw = EulerDegrees(0.0f, tower.dirScanAngle, 0.0f);
    pivot->GetTransform().SetPositionAndRotation(ground, tower.GetTransform().GetRotation() * yaw);
    const float halfFOV = std::clamp(tower.dirScanFOV * 0.5f, 0.0f, kMaxHalfFOV);
    const float width = 2.0f * range * std::tan(glm::radians(halfFOV));
    cone->GetTransform().SetLocalPosition({0.0f, 0.0f, range * 0.5f});
    cone->GetTransform().SetLocalRotation(kConeLaidFlat);
    cone->GetTransform().SetLocalScale({width, range, kThickness});
}

}  // namespace citadel
