/*
 * Works out a column count, fixed or fitted to the inner width, then places the layout children as
 * one block of equal cells. The free space around that block is shared out by the alignment
 * fraction. Positions are recomputed from the current fields and rect on each pass; only a
 * snapshot of the settings is kept, for InputsChangedSince to compare.
 */
#include "platform/engine/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UILayout.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Fields(FieldVisitor& visitor) {
    visitor.Field("padding", padding);
    visitor.Field("cellSize", cellSize);
    visitor.Field("spacing", spacing);
    visitor.Field("constraintCount", constraintCount, FieldRange::AtLeast(0));
    visitor.Field("childAlignment", childAlignment);
}

bool GridLayoutGroup::InputsChangedSince(LayoutRecord::Moment since) const {
    return CurrentSettings() != appliedSettings || GroupChangedSince(since);
}

int GridLayoutGroup::Columns(float innerWidth, size_t childCount) const {
    const int count = static_cast<int>(childCount);
    if (constraintCount > 0) return std::min(constraintCount, count);
    const float pitch = cellSize.x + spacing.x;
    // The last column has no spacing after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. A pitch of zero or less cannot be
    // divided by and puts all children in one row.
    const int fitting = pitch > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x) / pitch)) : count;
    // Needs a count of at least 1, or the clamp's bounds would cross; Arrange returns early when
    // there are no children.
    return std::clamp(fitting, 1, count);
}

void GridLayoutGroup::Arrange() {
    const size_t count = UILayout::LayoutChildCount(GetGameObject());
    if (count == 0) return;
    const glm::vec2 outer = RectTransform::CanvasRectOf(GetGameObject()).Size();
    const glm::vec2 inner = outer - glm::vec2(padding.x + padding.y, padding.z + padding.w);
    const int columns = Columns(inner.x, count);
    // Rounds up so a partly filled last row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (static_cast<int>(count) + columns - 1) / columns;
    const glm::vec2 pitch = cellSize + spacing;
    const glm::vec2 block = glm::vec2(columns, rows) * pitch - spacing;
    const glm::vec2 align = AnchorFraction(childAlignment);
    const float left = padding.x + (inner.x - block.x) * align.x;
    // The block's upper edge, measured up from the bottom; each cell then subtracts its own height
    // to reach its lower edge.
    const float top = padding.w + (inner.y - block.y) * align.y + block.y;
    int index = 0;
    UILayout::ForEachLayoutChild(GetGameObject(), [&](RectTransform& child) {
        const glm::vec2 cell(static_cast<float>(index % columns), static_cast<float>(index / columns));
        child.PlaceInParent({left + cell.x * pitch.x, top - cell.y * pitch.y - cellSize.y}, cellSize);
        ++index;
    });
}

}  // namespace citadel
