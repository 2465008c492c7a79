#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/LayoutDriver.h"
#include "platform/engine/TextAnchor.h"

namespace citadel {

// Places the active child elements in cells of `cellSize`, row by row from the upper left, `spacing` apart,
// inside `padding` (left, right, top, bottom). `constraintCount` fixes the number of columns; 0 fits as many as
// the inner width holds (at least one). The block of cells sits where `childAlignment` says.
class GridLayoutGroup : public LayoutDriver {
    CITADEL_COMPONENT(GridLayoutGroup)
public:
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    int32_t constraintCount = 0;
    _TextAnchor childAlignment = _TextAnchor::UpperLeft;

    void Fields(FieldVisitor& visitor) override;

    // Places the children now; the canvas calls it every frame.
    void Arrange();
    void ApplyLayout() override { Arrange(); }

private:
    struct Settings {
        glm::vec4 padding;
        glm::vec2 cellSize;
        glm::vec2 spacing;
        int32_t constraintCount;
        _TextAnchor childAlignment;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const { return {padding, cellSize, spacing, constraintCount, childAlignment}; }
    bool InputsChangedSince(LayoutRecord::Moment since) const override;
    void KeepSettings() override { appliedSettings = CurrentSettings(); }
    int Columns(float innerWidth, size_t childCount) const;

    Settings appliedSettings{};
};

}  // namespace citadel
