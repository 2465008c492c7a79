#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/LayoutDriver.h"
#include "platform/engine/PointerHandler.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"

namespace citadel {

// A window onto a larger `content` element: this element's rectangle is the viewport, and its descendants are
// drawn and hit only inside it. `normalizedPosition` says which part shows: (0, 0) the content's lower-left
// corner at the viewport's, (1, 1) its upper-right at the viewport's; content smaller than the viewport sits at
// the viewport's lower-left (0) or upper-right (1) edge. Dragging scrolls the axes switched on, without
// overshoot or inertia.
class ScrollRect : public LayoutDriver, public PointerHandler {
    CITADEL_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    glm::vec2 normalizedPosition{0.0f, 1.0f};  // a list starts at its top

    void Fields(FieldVisitor& visitor) override;

    // Moves the content to `normalizedPosition` along the scrolling axes; the canvas calls it every frame.
    void PlaceContent();
    void ApplyLayout() override { PlaceContent(); }

    void OnPointerDrag(const Event& event) override;
    bool HandlesDrag() const override { return true; }

private:
    struct Settings {
        Ref<RectTransform> content;
        bool horizontal;
        bool vertical;
        glm::vec2 normalizedPosition;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const { return {content, horizontal, vertical, normalizedPosition}; }
    bool InputsChangedSince(LayoutRecord::Moment since) const override;
    void KeepSettings() override { appliedSettings = CurrentSettings(); }
    // How far the content can move along each axis, canvas units; negative when it is smaller than the viewport.
    glm::vec2 ScrollRange() const;

    Settings appliedSettings{};
};

}  // namespace citadel
