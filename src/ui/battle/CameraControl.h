#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Touch.h"

namespace citadel {

class BlurEffect;
class Camera;

// The battle camera. It keeps its authored tilt and looks at a focus point on the ground: dragging the map (one
// finger, or the left mouse button once it moved past a few pixels, so that a click stays a tap) slides the ground
// along with the pointer, and pinching or the wheel bring the camera nearer or farther, all within the scene's
// limits. Everything runs on real time, so the view moves while the battle is paused. It also runs the blur fades
// of the battle interface. Static entry points act on `instance`.
class CameraControl : public Component {
    CITADEL_COMPONENT(CameraControl)
public:
    static constexpr float kBlurFadeRate = 4.0f;  // progress per real second: a fade takes 0.25 s

    // Where the focus point may go, in world units.
    float minPosX = -10;
    float maxPosX = 10;
    float minPosZ = -10;
    float maxPosZ = 10;
    // How far the camera may be from the focus point, along its view.
    float zoomMin = 15;
    float zoomMax = 60;
    float groundHeight = 0;  // the plane the focus point moves on
    static constexpr float kDefaultDragThreshold = 12;

    float dragThreshold = kDefaultDragThreshold;  // pixels of a 1080-pixel-high screen before a press becomes a drag
    float wheelZoomStep = 0.1f;                   // share of the distance one wheel notch takes off
    float moveSpeed = 6;                          // per second: how fast `SetPosition` closes the remaining gap
    float blurSizeOn = 2;                         // the camera's own blur once `TurnBlurOn` has faded in
    bool enableTouchPan = true;                   // dragging the map; off while an ability is aimed

    static inline SceneSingleton<CameraControl> instance;

    void Fields(FieldVisitor& visitor) override;

    // Moves the focus smoothly to `pos` (kept within the limits); ignored in the first-person view.
    static void SetPosition(glm::vec3 pos);
    // Fades `effect`'s blur from `from` to `to` over 0.25 s of real time: the effect is enabled at once and
    // disabled at the end when `to` is 0. A newer fade of the same effect replaces this one; nullptr does nothing.
    static void FadeBlur(BlurEffect* effect, float from, float to);
    // The camera's own blur, faded in to `blurSizeOn` or out to 0.
    static void TurnBlurOn();
    static void TurnBlurOff();

    // Screen pixels a press must move before it drags the map (and so is no tap); the scene's own setting, or the
    // default without a camera control.
    static float DragThreshold();

    glm::vec3 GetFocus() const { return focus; }
    float GetDistance() const { return distance; }

private:
    static constexpr int kNone = -2;
    static constexpr int kMouse = -1;

    // One pointer held down on the map: the mouse (`kMouse`) or a finger id.
    struct Drag {
        int pointerId = kNone;
        glm::vec2 start{0.0f};
        glm::vec2 last{0.0f};
        bool moving = false;  // past the threshold
    };
    struct Pinch {
        int fingerA = kNone;
        int fingerB = kNone;
        glm::vec2 lastA{0.0f};
        glm::vec2 lastB{0.0f};
    };
    struct BlurFade {
        Ref<BlurEffect> effect;
        RoutineId routine = 0;
    };
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    bool LooksAtGround() const;
    void SortLimits();
    void ReadTouches();
    void ReadMouse();
    void Track(int pointerId, glm::vec2 position);
    void DragTo(glm::vec2 position);
    void PinchTo(const Touch& a, const Touch& b);
    void Pan(glm::vec2 from, glm::vec2 to);
    void ZoomAt(glm::vec2 before, glm::vec2 after, float factor);
    void MoveTowardsTarget();
    // On the ground, inside the scene's limits.
    glm::vec3 WithinLimits(glm::vec3 point) const;
    void SetFocus(glm::vec3 point);
    void Apply();
    void StopGestures();
    void Ignore(int fingerId);
    bool IsIgnored(int fingerId) const;
    void ForgetLiftedFingers();
    bool Ground(glm::vec2 screenPoint, glm::vec3& point) const;
    void StartBlurFade(BlurEffect& effect, float from, float to);
    Routine BlurFadeRoutine(Ref<BlurEffect> effect, float from, float to);
    static BlurEffect* OwnBlur();

    Ref<Camera> view;
    glm::vec3 focus{0.0f};
    float distance = 0;
    glm::vec3 target{0.0f};
    bool moving = false;  // towards `target`
    bool fpsMode = false;
    Drag drag;
    Pinch pinch;
    std::vector<int> ignoredFingers;  // came down on the interface or while a tower was dragged
    std::vector<BlurFade> blurFades;
    Subscription fpsModeSub;
};

}  // namespace citadel
