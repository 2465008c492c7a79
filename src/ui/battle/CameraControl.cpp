#include "ui/battle/CameraControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/BuildManager.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(CameraControl);

namespace {

constexpr float kReferenceHeight = 1080.0f;
constexpr float kArrived = 0.01f;      // world units from the target at which a move ends
constexpr float kMinDownward = 1e-4f;  // a ray flatter than this never meets the ground in view

}  // namespace

void CameraControl::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("minPosX", minPosX);
    visitor.Field("maxPosX", maxPosX);
    visitor.Field("minPosZ", minPosZ);
    visitor.Field("maxPosZ", maxPosZ);
    visitor.Field("zoomMin", zoomMin, FieldRange::AtLeast(0.1));
    visitor.Field("zoomMax", zoomMax, FieldRange::AtLeast(0.1));
    visitor.Field("groundHeight", groundHeight);
    visitor.Field("dragThreshold", dragThreshold, FieldRange::AtLeast(0));
    visitor.Field("wheelZoomStep", wheelZoomStep, FieldRange::Between(0, 0.9));
    visitor.Field("moveSpeed", moveSpeed, FieldRange::AtLeast(0.1));
    visitor.Field("blurSizeOn", blurSizeOn, FieldRange::AtLeast(0));
    visitor.Field("enableTouchPan", enableTouchPan);
}

void CameraControl::Awake() { instance.Set(*this); }

void CameraControl::OnEnable() {
    fpsModeSub = Citadel::onFPSModeE.Subscribe([this](bool flag) {
        fpsMode = flag;
        StopGestures();
        moving = false;
        if (!flag) Apply();  // back to the battle view the first-person view took the camera from
    });
}

void CameraControl::OnDisable() { fpsModeSub.Reset(); }

void CameraControl::OnDestroy() { instance.Clear(*this); }

// The focus is where the authored view meets the ground; the limits then pull it (and the distance) inside. The
// camera's own blur is this control's to turn on, so it starts off unless a fade already began.
void CameraControl::Start() {
    SortLimits();
    if (BlurEffect* own = GetGameObject().GetComponent<BlurEffect>(); own && blurFades.empty()) own->SetEnabled(false);
    view = GetGameObject().GetComponent<Camera>();
    if (!view || !LooksAtGround()) {
        spdlog::warn("CameraControl on \"{}\" needs a camera looking down at the ground; the view stays fixed",
                     GetGameObject().name);
        SetEnabled(false);
        return;
    }
    const Transform& transform = GetTransform();
    const glm::vec3 forward = transform.Forward();
    distance = (transform.GetPosition().y - groundHeight) / -forward.y;
    SetFocus(transform.GetPosition() + forward * distance);
}

bool CameraControl::LooksAtGround() const {
    return GetTransform().Forward().y < -kMinDownward && GetTransform().GetPosition().y > groundHeight;
}

// Limits authored the wrong way round are taken for what they obviously mean.
void CameraControl::SortLimits() {
    const auto sort = [this](float& low, float& high, const char* lowName, const char* highName) {
        if (low <= high) return;
        spdlog::warn("CameraControl on \"{}\": {} {} is above {} {}; swapped", GetGameObject().name, lowName, low,
                     highName, high);
        std::swap(low, high);
    };
    sort(minPosX, maxPosX, "minPosX", "maxPosX");
    sort(minPosZ, maxPosZ, "minPosZ", "maxPosZ");
    sort(zoomMin, zoomMax, "zoomMin", "zoomMax");
}

// A tower being dragged owns the pointer: the map must not slide under it.
void CameraControl::Update() {
    ForgetLiftedFingers();
    if (fpsMode) return;
    if (BuildManager::InDragNDrop()) {
        StopGestures();
    } else {
        ReadTouches();
        if (Input::TouchCount() == 0) ReadMouse();
    }
    MoveTowardsTarget();
}

// The fingers down now keep their hands off the map until they lift.
void CameraControl::StopGestures() {
    drag = {};
    pinch = {};
    for (const Touch& touch : Input::Touches()) Ignore(touch.fingerId);
}

void CameraControl::Ignore(int fingerId) {
    if (!IsIgnored(fingerId)) ignoredFingers.push_back(fingerId);
}

bool CameraControl::IsIgnored(int fingerId) const {
    return std::find(ignoredFingers.begin(), ignoredFingers.end(), fingerId) != ignoredFingers.end();
}

// The system may hand a lifted finger's id to the next finger, which must start with a clean slate.
void CameraControl::ForgetLiftedFingers() {
    std::erase_if(ignoredFingers, [](int finger) {
        const std::vector<Touch>& touches = Input::Touches();
        return std::none_of(touches.begin(), touches.end(), [finger](const Touch& touch) {
            return touch.fingerId == finger && touch.phase != _TouchPhase::Began;
        });
    });
}

// One finger drags, two pinch; a finger that came down on a button or during a tower drag never moves the map.
void CameraControl::ReadTouches() {
    std::vector<const Touch*> onMap;
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase == _TouchPhase::Began && UI::IsCursorOnUI(touch.fingerId)) Ignore(touch.fingerId);
        if (!IsIgnored(touch.fingerId) && touch.phase != _TouchPhase::Canceled) onMap.push_back(&touch);
    }
    if (onMap.size() >= 2) {
        drag = {};
        PinchTo(*onMap[0], *onMap[1]);
        return;
    }
    pinch = {};
    if (onMap.size() == 1) {
        Track(onMap[0]->fingerId, onMap[0]->position);
    } else if (drag.pointerId != kMouse) {
        drag = {};
    }
}

void CameraControl::ReadMouse() {
    const glm::vec2 mouse = Input::MousePosition();
    if (Input::GetMouseButtonDown(0) && !UI::IsCursorOnUI(kMouse)) drag = {kMouse, mouse, mouse, false};
    if (drag.pointerId == kMouse) {
        if (Input::GetMouseButton(0))
            DragTo(mouse);
        else
            drag = {};
    }
    const float notches = Input::MouseScrollDelta().y;
    if (notches != 0 && !UI::IsCursorOnUI(kMouse)) ZoomAt(mouse, mouse, std::pow(1.0f - wheelZoomStep, notches));
}

void CameraControl::Track(int pointerId, glm::vec2 position) {
    if (drag.pointerId == pointerId)
        DragTo(position);
    else
        drag = {pointerId, position, position, false};
}

// Until the pointer has moved past the threshold the press is a tap for the map; from then on the ground point
// first pressed stays under the pointer. Whatever was selected by that press is let go once the view moves.
void CameraControl::DragTo(glm::vec2 position) {
    if (!enableTouchPan) {
        drag.start = drag.last = position;
        return;
    }
    if (!drag.moving) {
        if (glm::distance(position, drag.start) <= DragThreshold()) return;
        drag.moving = true;
        UIMainControl::ClearSelectedTower();
    }
    Pan(drag.last, position);
    drag.last = position;
}

// The ground point under the fingers' midpoint stays under it, so a pinch also pans with the fingers.
void CameraControl::PinchTo(const Touch& a, const Touch& b) {
    const Pinch last = pinch;
    pinch = {a.fingerId, b.fingerId, a.position, b.position};
    if (last.fingerA != a.fingerId || last.fingerB != b.fingerId) return;
    const float before = glm::distance(last.lastA, last.lastB);
    const float after = glm::distance(a.position, b.position);
    if (before <= 0 || after <= 0) return;
    ZoomAt((last.lastA + last.lastB) * 0.5f, (a.position + b.position) * 0.5f, before / after);
}

void CameraControl::Pan(glm::vec2 from, glm::vec2 to) {
    glm::vec3 grabbed{0.0f}, under{0.0f};
    if (!Ground(from, grabbed) || !Ground(to, under)) return;
    moving = false;
    SetFocus(focus + grabbed - under);
}

void CameraControl::ZoomAt(glm::vec2 before, glm::vec2 after, float factor) {
    glm::vec3 grabbed{0.0f};
    const bool onGround = Ground(before, grabbed);
    moving = false;
    distance *= factor;
    SetFocus(focus);
    glm::vec3 under{0.0f};
    if (onGround && Ground(after, under)) SetFocus(focus + grabbed - under);
}

void CameraControl::MoveTowardsTarget() {
    if (!moving) return;
    const float share = 1.0f - std::exp(-moveSpeed * Time::UnscaledDeltaTime());
    const bool arrived = glm::distance(focus, target) <= kArrived;
    SetFocus(arrived ? target : glm::mix(focus, target, share));
    if (arrived) moving = false;
}

glm::vec3 CameraControl::WithinLimits(glm::vec3 point) const {
    return {std::clamp(point.x, minPosX, maxPosX), groundHeight, std::clamp(point.z, minPosZ, maxPosZ)};
}

void CameraControl::SetFocus(glm::vec3 point) {
    focus = WithinLimits(point);
    distance = std::clamp(distance, zoomMin, zoomMax);
    Apply();
}

void CameraControl::Apply() { GetTransform().SetPosition(focus - GetTransform().Forward() * distance); }

bool CameraControl::Ground(glm::vec2 screenPoint, glm::vec3& point) const {
    const Camera* camera = view.Get();
    if (camera == nullptr) return false;
    const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    if (ray.direction.y > -kMinDownward) return false;
    point = ray.GetPoint((groundHeight - ray.origin.y) / ray.direction.y);
    return true;
}

float CameraControl::DragThreshold() {
    const float threshold =
        instance.Answer(kDefaultDragThreshold, [](const CameraControl& c) { return c.dragThreshold; });
    return threshold * static_cast<float>(Screen::Height()) / kReferenceHeight;
}

void CameraControl::SetPosition(glm::vec3 pos) {
    CameraControl* control = instance.Get();
    if (control == nullptr || control->fpsMode) return;
    control->target = control->WithinLimits(pos);
    control->moving = true;
}

// Without a camera controller to run the fade, the effect takes its end state at once.
void CameraControl::FadeBlur(BlurEffect* effect, float from, float to) {
    if (effect == nullptr) return;
    CameraControl* control = instance.Get();
    if (control == nullptr || !control->GetGameObject().IsActive()) {
        effect->blurSize = to;
        effect->SetEnabled(to != 0);
        return;
    }
    control->StartBlurFade(*effect, from, to);
}

void CameraControl::StartBlurFade(BlurEffect& effect, float from, float to) {
    std::erase_if(blurFades, [](const BlurFade& fade) { return !fade.effect; });
    auto running = std::find_if(blurFades.begin(), blurFades.end(),
                                [&effect](const BlurFade& fade) { return fade.effect == &effect; });
    if (running != blurFades.end()) {
        StopRoutine(running->routine);
        blurFades.erase(running);
    }
    effect.SetEnabled(true);
    effect.blurSize = from;
    blurFades.push_back({&effect, StartRoutine(BlurFadeRoutine(&effect, from, to))});
}

Routine CameraControl::BlurFadeRoutine(Ref<BlurEffect> effect, float from, float to) {
    for (float progress = 0; progress < 1; progress += kBlurFadeRate * Time::UnscaledDeltaTime()) {
        if (!effect) co_return;
        effect->blurSize = glm::mix(from, to, progress);
        co_await NextFrame();
    }
    if (!effect) co_return;
    effect->blurSize = to;
    if (to == 0) effect->SetEnabled(false);
}

BlurEffect* CameraControl::OwnBlur() {
    const CameraControl* control = instance.Get();
    return control ? control->GetGameObject().GetComponent<BlurEffect>() : nullptr;
}

// From the size it shows now, so that turning the blur on and off in quick succession never jumps.
void CameraControl::TurnBlurOn() {
    if (BlurEffect* own = OwnBlur()) FadeBlur(own, own->IsEnabled() ? own->blurSize : 0.0f, instance->blurSizeOn);
}

void CameraControl::TurnBlurOff() {
    if (BlurEffect* own = OwnBlur()) FadeBlur(own, own->IsEnabled() ? own->blurSize : 0.0f, 0.0f);
}

}  // namespace citadel
