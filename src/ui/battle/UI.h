#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace citadel {

class GameObject;

class UI {
public:
    // `inputID` -1 is the mouse, 0 the first touch.
    static bool IsCursorOnUI(int inputID = -1);
    // A copy under the same parent, named `name` (the source's name when empty), moved by `posOffset`.
    static GameObject& Clone(const GameObject& srcObj, const std::string& name = "", glm::vec3 posOffset = {});
};

}  // namespace citadel
