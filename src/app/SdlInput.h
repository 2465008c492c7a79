#pragma once

#include <cstdint>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/engine/KeyCode.h"

namespace citadel {

// Turns the window's events into the engine's Input feeding calls. The translation works on a plain event so
// that it can be checked without a window.
class SdlInput {
public:
    enum class Kind {
        Ignored,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp
    };

    struct Event {
        Kind kind = Kind::Ignored;
        // Mouse: window pixels from the top-left corner. Fingers: 0..1 across the window, also from the top-left.
        glm::vec2 position{0.0f};
        int button = -1;         // Input's numbering: 0 left, 1 right, 2 middle
        glm::vec2 scroll{0.0f};  // wheel notches, y > 0 away from the user whatever the system's scroll direction
        int fingerId = -1;
        _KeyCode key = _KeyCode::None;
    };

    // Mouse events (wheel included) SDL makes up from touches are ignored, since the touches themselves are fed; so are
    // key repeats.
    static Event FromSdl(const SDL_Event& event);
    static _KeyCode KeyFromSdl(SDL_Keycode key);
    // Feeds one event to Input; `windowSize` is the window in the units of the mouse positions.
    static void Apply(const Event& event, glm::vec2 windowSize);
};

}  // namespace citadel
