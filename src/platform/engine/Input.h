#pragma once

#include <array>
#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/KeyCode.h"
#include "platform/engine/Touch.h"

namespace citadel {

// This frame's pointer, touch and key state. The front end feeds it from the window's events, tests and the bot
// call the same feeding functions; what is fed between two frames is seen by the next frame, and the engine
// calls `EndFrame` after it so that "down" and "up" last exactly one frame. Feeding takes effect at once, so
// something fed from inside a frame is seen only by the code that runs after it in that frame: feed between
// frames.
// Positions are screen pixels with the origin at the bottom-left corner and y up (the front end flips the
// window's top-left y). Mouse buttons: 0 left, 1 right, 2 middle.
class Input {
public:
    static constexpr int kMouseButtons = 3;

    static glm::vec2 MousePosition() { return mousePosition; }
    // True in the frame the button went down / is held / went up. Unknown buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // How far the wheel turned since the last frame, in notches (fractions on smooth wheels and touchpads); y > 0
    // away from the user.
    static glm::vec2 MouseScrollDelta() { return mouseScrollDelta; }

    static int TouchCount() { return static_cast<int>(touches.size()); }
    // An index outside 0..TouchCount()-1 gives a touch with finger id -1 in phase Canceled.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches() { return touches; }

    static bool GetKeyDown(_KeyCode key) { return keysDown.contains(key); }
    static bool GetKey(_KeyCode key) { return keysHeld.contains(key); }
    static bool GetKeyUp(_KeyCode key) { return keysUp.contains(key); }

    // Feeding side. Pressing what is held, or releasing what is not, changes nothing.
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetMousePosition(glm::vec2 position);
    // Scrolls fed between two frames add up.
    static void ScrollMouse(glm::vec2 delta);
    // A finger already down cannot begin again, and an unknown finger cannot move or end: such calls are refused
    // with a warning. A touch that begins and moves before a frame is seen as Began at its latest position; one
    // that begins and ends before a frame is seen as Began in that frame and as Ended in the next, so a quick tap
    // is never lost.
    static void BeginTouch(int fingerId, glm::vec2 position);
    static void MoveTouch(int fingerId, glm::vec2 position);
    static void EndTouch(int fingerId);
    static void PressKey(_KeyCode key);
    static void ReleaseKey(_KeyCode key);

    // Clears this frame's edges, settles Began and Moved touches to Stationary and drops the lifted ones.
    static void EndFrame();
    static void Reset();

private:
    static Touch* FindTouch(int fingerId);
    static bool IsButton(int button) { return button >= 0 && button < kMouseButtons; }

    static inline glm::vec2 mousePosition{};
    static inline glm::vec2 mouseScrollDelta{};
    static inline std::array<bool, kMouseButtons> buttonsDown{}, buttonsHeld{}, buttonsUp{};
    static inline std::vector<Touch> touches;
    static inline std::vector<int> endsAfterBegan;  // fingers lifted before their Began was seen
    static inline std::set<_KeyCode> keysDown, keysHeld, keysUp;
};

}  // namespace citadel
