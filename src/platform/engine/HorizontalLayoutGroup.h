#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/LayoutDriver.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextAnchor.h"

namespace citadel {

// Lines the active child elements up left to right inside this element, `spacing` apart, inside `padding`
// (left, right, top, bottom). The row as a whole and each child across it sit where `childAlignment` says.
// Force-expanding gives every child the same width, together filling the row, / the full inner height; otherwise
// each child keeps its size.
class HorizontalLayoutGroup : public LayoutDriver {
    CITADEL_COMPONENT(HorizontalLayoutGroup)
public:
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    float spacing = 0;
    _TextAnchor childAlignment = _TextAnchor::UpperLeft;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Fields(FieldVisitor& visitor) override;

    // Places the children now; the canvas calls it every frame.
    void Arrange();
    void ApplyLayout() override { Arrange(); }

private:
    struct Settings {
        glm::vec4 padding;
        float spacing;
        _TextAnchor childAlignment;
        bool childForceExpandWidth;
        bool childForceExpandHeight;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const {
        return {padding, spacing, childAlignment, childForceExpandWidth, childForceExpandHeight};
    }
    bool InputsChangedSince(LayoutRecord::Moment since) const override;
    void KeepSettings() override { appliedSettings = CurrentSettings(); }
    // A child's size in the row: its own, or stretched as the force-expand switches say.
    glm::vec2 ChildSize(const RectTransform& child, const RectTransform::Rect& own, glm::vec2 inner,
                        float equalWidth) const;

    Settings appliedSettings{};
};

}  // namespace citadel
