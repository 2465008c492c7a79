#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class UI {
public:
    // Prices on buttons: gold while the resources pay them, red while they do not.
    static constexpr glm::vec4 kPriceColor{1, 0.84f, 0.3f, 1};
    static constexpr glm::vec4 kUnpaidPriceColor{1, 0.36f, 0.32f, 1};

    // `inputID` -1 is the mouse, 0 the first touch.
    static bool IsCursorOnUI(int inputID = -1);
    // A copy under the same parent, named `name` (the source's name when empty), moved by `posOffset`.
    static GameObject& Clone(const GameObject& srcObj, const std::string& name = "", glm::vec3 posOffset = {});
    // One item per resource of the battle, the template first and copies of it named "Rsc2", "Rsc3", ... after it,
    // each showing its resource's icon and current value. Empty when the battle has no resource manager.
    static std::vector<UIObject> CreateResourceItems(GameObject& itemTemplate);
    // Adds to a pool of interface elements (the authored template first) a copy of the template named `prefix`
    // followed by the pool's size before the copy, and returns the copy's component.
    template <class T>
    static T* AddPoolCopy(std::vector<Ref<T>>& pool, const std::string& prefix) {
        const GameObject& source = pool.front()->GetGameObject();
        GameObject& copy = Clone(source, prefix + std::to_string(pool.size()));
        return pool.emplace_back(copy.GetComponent<T>()).Get();
    }
};

}  // namespace citadel
