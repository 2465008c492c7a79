#pragma once

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/PointerHandler.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// Turns the mouse (pointer -1, left button) and every touch (pointer = finger id) into pointer events for the
// interface, once per frame in its update, and tells game code whether a pointer is over the interface. The hit
// of a pointer is the top-most active element with an enabled `Image` whose `raycastTarget` is set, whose
// canvas groups block raycasts, and whose rectangle (inside any scroll view's) holds the pointer: later
// canvases (by sorting order) over earlier ones, later siblings over earlier ones, children over parents.
// The scene holds one on an object of its interface; the last one enabled is `Current()`, and only it delivers.
// A touch is over its element from the frame it begins to the frame it ends; the mouse hovers all the time. A
// pointer is hit-tested again only when it moves, goes down or up, or the element it is over goes away: an
// element that appears under a resting pointer is entered once the pointer moves.
class EventSystem : public Component {
    CITADEL_COMPONENT(EventSystem)
public:
    // Pixels a pressed pointer must move before it drags, so that a tap with a shaky finger stays a click.
    static constexpr float kDragThreshold = 10;

    // The enabled event system, or nullptr when the scene has none.
    static EventSystem* Current();

    // Whether the pointer is over an interface element now (a fresh hit test, so it holds whatever ran earlier in
    // the frame). A touch id that is not on the screen is over nothing.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The element hit at a screen point, or nullptr.
    static GameObject* Raycast(glm::vec2 screenPoint);

private:
    struct PointerState {
        std::vector<Ref<GameObject>> hovered;  // the hit and its ancestors, the hit first
        Ref<GameObject> pressed;               // receives up and click
        Ref<GameObject> dragged;               // receives drags
        glm::vec2 pressPosition{};
        glm::vec2 lastPosition{};
        bool isPressed = false;
        bool dragging = false;
        bool seen = false;      // still reported by Input this frame
        bool hitKnown = false;  // `hovered` holds a hit test at `lastPosition`
    };
    struct PointerFrame {
        int id;
        glm::vec2 position;
        bool down, held, up, present, canceled;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Process(const PointerFrame& frame);
    static bool NeedsHitTest(const PointerState& state, const PointerFrame& frame);
    void Hover(PointerState& state, GameObject* hit, const PointerHandler::Event& event);
    void Press(PointerState& state, GameObject* hit, const PointerHandler::Event& event);
    void Drag(PointerState& state, const PointerHandler::Event& event);
    void Release(PointerState& state, GameObject* hit, const PointerHandler::Event& event);
    void ExitAll(PointerState& state, int pointerId);
    // Drops the state of fingers no longer on the screen; their exits were delivered when they lifted.
    void ForgetLiftedTouches();

    std::map<int, PointerState> pointers;
};

}  // namespace citadel
