#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Settings for a whole subtree of the interface: the alphas of nested groups multiply, and a group that is not
// interactable or does not block raycasts switches that off for everything below it. A disabled group counts
// for nothing.
class CanvasGroup : public Component {
    CITADEL_COMPONENT(CanvasGroup)
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& visitor) override;

    // What the groups at and above an object add up to.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        // The state below `object`, given the state above it.
        State Below(const GameObject& object) const;
    };
    static State StateOf(const GameObject& object);
};

}  // namespace citadel
