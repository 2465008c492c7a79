/*
 * Translates SDL events in two steps: FromSdl reduces each one to a plain Event, and Apply passes
 * that to Input. Events that are synthetic, repeated or unmapped come out as a default Event,
 * whose kind is Ignored, and Apply drops those. Positions keep SDL's top-left origin in the Event;
 * only Apply, which is given the window size, turns them into pixels counted from the bottom.
 */
#include "app/SdlInput.h"

#include "platform/engine/Input.h"

namespace citadel {
namespace {

// The numbers differ from SDL's, which put the middle button before the right one. Further buttons
// give -1, yet their events keep their kind and reach Input with that number.
int ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

SdlInput::Event MouseButtonEvent(const SDL_MouseButtonEvent& button, SdlInput::Kind kind) {
    if (button.which == SDL_TOUCH_MOUSEID) return {};
    return {.kind = kind, .position = {button.x, button.y}, .button = ButtonFromSdl(button.button)};
}

// Natural scrolling flips the wheel's sign; the camera wants the hand's direction, not the content's.
SdlInput::Event WheelEvent(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return {};
    const float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    return {.kind = SdlInput::Kind::MouseWheel, .scroll = {wheel.preciseX * sign, wheel.preciseY * sign}};
}

// The mirror of the mouse filter: touches SDL makes up from the mouse are dropped, so that one
// click is not fed as both a click and a touch. The position stays a fraction of the window here.
SdlInput::Event FingerEvent(const SDL_TouchFingerEvent& finger, SdlInput::Kind kind) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return {};
    return {.kind = kind, .position = {finger.x, finger.y}, .fingerId = static_cast<int>(finger.fingerId)};
}

// A held key is reported once, since its repeats are dropped. Keys without a mapping are dropped
// too, so Input is not fed None.
SdlInput::Event KeyEvent(const SDL_KeyboardEvent& key, SdlInput::Kind kind) {
    if (key.repeat != 0) return {};
    const _KeyCode code = SdlInput::KeyFromSdl(key.keysym.sym);
    if (code == _KeyCode::None) return {};
    return {.kind = kind, .key = code};
}

// Accepts the keys whose SDL code is their ASCII code, which KeyFromSdl casts directly; letters
// are the lowercase codes, as SDL reports them whether or not Shift is held.
bool IsAscii(SDL_Keycode key) {
    return key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE ||
           key == SDLK_DELETE || (key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_a && key <= SDLK_z);
}

}  // namespace

_KeyCode SdlInput::KeyFromSdl(SDL_Keycode key) {
    if (IsAscii(key)) return static_cast<_KeyCode>(key);
    // SDL numbers F1 to F12 consecutively, so the offset from F1 carries over: F5 is F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<_KeyCode>(static_cast<int>(_KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        // Android's back button arrives as this key and so acts as Escape.
        case SDLK_AC_BACK:
            return _KeyCode::Escape;
        case SDLK_UP:
            return _KeyCode::UpArrow;
        case SDLK_DOWN:
            return _KeyCode::DownArrow;
        case SDLK_RIGHT:
            return _KeyCode::RightArrow;
        case SDLK_LEFT:
            return _KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return _KeyCode::LeftShift;
        case SDLK_LCTRL:
            return _KeyCode::LeftControl;
        default:
            return _KeyCode::None;
    }
}

// The event type decides which member of SDL's union may be read, so each case touches only its
// own.
SdlInput::Event SdlInput::FromSdl(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
            return {.kind = Kind::MouseMove, .position = {event.motion.x, event.motion.y}};
        case SDL_MOUSEBUTTONDOWN:
            return MouseButtonEvent(event.button, Kind::MouseDown);
        case SDL_MOUSEBUTTONUP:
            return MouseButtonEvent(event.button, Kind::MouseUp);
        case SDL_MOUSEWHEEL:
            return WheelEvent(event.wheel);
        case SDL_FINGERDOWN:
            return FingerEvent(event.tfinger, Kind::FingerDown);
        case SDL_FINGERMOTION:
            return FingerEvent(event.tfinger, Kind::FingerMove);
        case SDL_FINGERUP:
            return FingerEvent(event.tfinger, Kind::FingerUp);
        case SDL_KEYDOWN:
            return KeyEvent(event.key, Kind::KeyDown);
        case SDL_KEYUP:
            return KeyEvent(event.key, Kind::KeyUp);
        default:
            return {};
    }
}

// Flips y for both kinds of position and scales fingers to pixels. In an 800 × 600 window a mouse
// at (200, 150) and a finger at (0.25, 0.25) both become (200, 450). Both are computed for every
// event, but only the one that fits the kind is used.
void SdlInput::Apply(const Event& event, glm::vec2 windowSize) {
    const glm::vec2 mouse{event.position.x, windowSize.y - event.position.y};
    const glm::vec2 finger{event.position.x * windowSize.x, (1.0f - event.position.y) * windowSize.y};
    switch (event.kind) {
        case Kind::Ignored:
            return;
        case Kind::MouseMove:
            Input::SetMousePosition(mouse);
            return;
        case Kind::MouseDown:
            // The position goes in before the button, so that Input already holds the place of the
            // click when the press arrives.
            Input::SetMousePosition(mouse);
            Input::PressMouseButton(event.button);
            return;
        case Kind::MouseUp:
            Input::SetMousePosition(mouse);
            Input::ReleaseMouseButton(event.button);
            return;
        case Kind::MouseWheel:
            Input::ScrollMouse(event.scroll);
            return;
        case Kind::FingerDown:
            Input::BeginTouch(event.fingerId, finger);
            return;
        case Kind::FingerMove:
            Input::MoveTouch(event.fingerId, finger);
            return;
        case Kind::FingerUp:
            // Only the finger's id is passed on; the position of the lift is not used.
            Input::EndTouch(event.fingerId);
            return;
        case Kind::KeyDown:
            Input::PressKey(event.key);
            return;
        case Kind::KeyUp:
            Input::ReleaseKey(event.key);
            return;
    }
}

}  // namespace citadel
