#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace citadel {

// Began: the finger came down this frame; Moved / Stationary: it is down and did / did not move since the last
// frame; Ended: it lifted this frame; Canceled: the system took it away. Ended and Canceled last one frame.
enum class _TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen. Positions are screen pixels from the bottom-left corner.
struct Touch {
    int fingerId = -1;
    glm::vec2 position{};
    glm::vec2 deltaPosition{};  // movement since the last frame
    _TouchPhase phase = _TouchPhase::Canceled;
};

}  // namespace citadel
