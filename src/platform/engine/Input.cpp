/*
 * Turns fed events into per-frame state: held buttons and keys persist, while down and up edges
 * gather until EndFrame clears them. An edge is recorded only when the held state really changes.
 * Touches live in one list and move through their phases there, with early lifts queued for
 * EndFrame to replay.
 */
#include "platform/engine/Input.h"

#include <spdlog/spdlog.h>

namespace citadel {

bool Input::GetMouseButtonDown(int button) { return IsButton(button) && buttonsDown[button]; }
bool Input::GetMouseButton(int button) { return IsButton(button) && buttonsHeld[button]; }
bool Input::GetMouseButtonUp(int button) { return IsButton(button) && buttonsUp[button]; }

// The reference points into the touch list, so do not keep it across feeding calls or EndFrame.
const Touch& Input::GetTouch(int index) {
    static const Touch none;
    return index >= 0 && index < TouchCount() ? touches[index] : none;
}

void Input::PressMouseButton(int button) {
    if (!IsButton(button) || buttonsHeld[button]) return;
    buttonsHeld[button] = buttonsDown[button] = true;
}

void Input::ReleaseMouseButton(int button) {
    if (!IsButton(button) || !buttonsHeld[button]) return;
    buttonsHeld[button] = false;
    buttonsUp[button] = true;
}

void Input::SetMousePosition(glm::vec2 position) { mousePosition = position; }

void Input::ScrollMouse(glm::vec2 delta) { mouseScrollDelta += delta; }

// Finished touches stay listed until EndFrame but are skipped here, so a finger id can begin again
// in the same frame as its Ended touch.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& touch : touches)
        if (touch.fingerId == fingerId && touch.phase != _TouchPhase::Ended && touch.phase != _TouchPhase::Canceled)
            return &touch;
    return nullptr;
}

void Input::BeginTouch(int fingerId, glm::vec2 position) {
    if (FindTouch(fingerId)) {
        spdlog::warn("Touch {} began while already down; ignored", fingerId);
        return;
    }
    touches.push_back({fingerId, position, {}, _TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, glm::vec2 position) {
    Touch* touch = FindTouch(fingerId);
    if (!touch) {
        spdlog::warn("Touch {} moved without having begun; ignored", fingerId);
        return;
    }
    if (position == touch->position) return;  // a report without movement leaves the finger Stationary
    // Moves within a frame add up: x going 10, 14, 20 leaves a delta of 4 + 6 = 10.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    if (touch->phase != _TouchPhase::Began) touch->phase = _TouchPhase::Moved;
}

void Input::EndTouch(int fingerId) {
    Touch* touch = FindTouch(fingerId);
    if (!touch) {
        spdlog::warn("Touch {} ended without having begun; ignored", fingerId);
        return;
    }
    // The touch stays Began, so FindTouch still finds it when the queued lift is replayed.
    if (touch->phase == _TouchPhase::Began)
        endsAfterBegan.push_back(fingerId);
    else
        touch->phase = _TouchPhase::Ended;
}

void Input::PressKey(_KeyCode key) {
    // A repeated press of a held key inserts nothing and so gives no second down edge.
    if (keysHeld.insert(key).second) keysDown.insert(key);
}

void Input::ReleaseKey(_KeyCode key) {
    if (keysHeld.erase(key) > 0) keysUp.insert(key);
}

void Input::EndFrame() {
    buttonsDown = {};
    buttonsUp = {};
    mouseScrollDelta = {};
    keysDown.clear();
    keysUp.clear();
    std::erase_if(touches, [](const Touch& touch) {
        return touch.phase == _TouchPhase::Ended || touch.phase == _TouchPhase::Canceled;
    });
    for (Touch& touch : touches) {
        touch.phase = _TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    // Must come last. By now the touch is Stationary, so EndTouch marks it Ended instead of
    // queueing it again, and having missed the erase above it survives for the next frame to see.
    for (int fingerId : endsAfterBegan) EndTouch(fingerId);
    endsAfterBegan.clear();
}

void Input::Reset() {
    // Clears the edges and scroll; the lines below drop what outlives a frame, leaving no up edges
    // for held buttons or keys.
    EndFrame();
    touches.clear();
    endsAfterBegan.clear();
    buttonsHeld = {};
    keysHeld.clear();
    mousePosition = {};
}

}  // namespace citadel
