#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/EventList.h"

namespace citadel {

// A floating text (damage and healing numbers) for the interface to show. Making one raises it: the interface
// listens to `onTextOverlayE`.
class TextOverlay {
public:
    static constexpr float kScatter = 0.75f;  // on each axis, so that numbers of one burst do not stack

    static inline EventList<const TextOverlay&> onTextOverlayE;

    glm::vec3 pos{0.0f};
    std::string msg;
    float scale = 1;
    glm::vec4 color{1.0f};
    bool useColor = false;  // false: the interface's own colour

    TextOverlay(glm::vec3 p, std::string m, glm::vec4 col, float s = 1);
    TextOverlay(glm::vec3 p, std::string m, float s = 1);

private:
    static glm::vec3 Scattered(glm::vec3 p);
    void Raise() const;
};

}  // namespace citadel
