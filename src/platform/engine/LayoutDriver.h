#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace citadel {

// An interface component that places or shows other elements from its own state (layout groups, scroll views,
// slider fills, toggle marks). The live ones are listed, so that a canvas applies them without searching its whole
// tree for them every frame.
class LayoutDriver : public Component {
public:
    // Places or shows what this component drives, now.
    virtual void ApplyLayout() = 0;

    // The active and enabled drivers, in the order they became so.
    static const std::vector<LayoutDriver*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace citadel
