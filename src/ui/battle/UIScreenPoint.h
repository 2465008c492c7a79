#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace citadel {

// Where an overlay over the world sits: the point's screen position through the main camera, moved by an offset
// in screen pixels, in canvas units (the interface controller's scale factor), with no depth. Overlay elements
// are anchored at their parent's lower-left corner, which spans the canvas, so this is their local position.
class UIScreenPoint {
public:
    // Nothing when no camera is on: the overlay then stays where it is.
    static std::optional<glm::vec3> CanvasPosition(glm::vec3 worldPos, glm::vec3 screenOffset = {});
};

}  // namespace citadel
