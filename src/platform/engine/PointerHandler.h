#pragma once

#include <glm/vec2.hpp>

namespace citadel {

// Implemented by components that react to the pointer; the event system finds them on the elements it hits.
// Enter and exit reach the handlers of the hit element and of every element above it that the pointer newly
// entered or left. Down, up and click reach the handlers of the nearest element at or above the hit that has
// any; click follows up when the pointer comes up over the element it went down on. Drags go to the nearest
// element at or above the pressed one whose handler `HandlesDrag`, once the pointer has moved a few pixels;
// when that is not the pressed element (a scroll view under a button), the press no longer ends in a click.
class PointerHandler {
public:
    struct Event {
        int pointerId = -1;    // -1 the mouse, otherwise the finger id of the touch
        glm::vec2 position{};  // screen pixels from the bottom-left corner
        glm::vec2 delta{};     // movement since the last frame, pixels
    };

    virtual ~PointerHandler() = default;

    virtual void OnPointerEnter(const Event& event) { (void)event; }
    virtual void OnPointerExit(const Event& event) { (void)event; }
    virtual void OnPointerDown(const Event& event) { (void)event; }
    virtual void OnPointerUp(const Event& event) { (void)event; }
    virtual void OnPointerClick(const Event& event) { (void)event; }
    virtual void OnPointerDrag(const Event& event) { (void)event; }
    virtual bool HandlesDrag() const { return false; }
};

}  // namespace citadel
