#include "platform/engine/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

int GridLayoutGroup::Columns(float innerWidth, size_t childCount) const {
    const int count = static_cast<int>(childCount);
    if (constraintCount > 0) return std::min(constraintCount, count);
    const float pitch = cellSize.x + spacing.x;
    const int fitting = pitch > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x) / pitch)) : count;
    return std::clamp(fitting, 1, count);
}

void GridLayoutGroup::Arrange() {
    static std::vector<RectTransform*> children;  // kept between calls: groups arrange every frame
    UILayout::LayoutChildren(GetGameObject(), children);
    if (children.empty()) return;
    const glm::vec2 outer = RectTransform::CanvasRectOf(GetGameObject()).Size();
    const glm::vec2 inner = outer - glm::vec2(padding.x + padding.y, padding.z + padding.w);
    const int columns = Columns(inner.x, children.size());
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    const glm::vec2 pitch = cellSize + spacing;
    const glm::vec2 block = glm::vec2(columns, rows) * pitch - spacing;
    const glm::vec2 align = AnchorFraction(childAlignment);
    const float left = padding.x + (inner.x - block.x) * align.x;
    const float top = padding.w + (inner.y - block.y) * align.y + block.y;
    for (size_t i = 0; i < children.size(); ++i) {
        const glm::vec2 cell(static_cast<float>(static_cast<int>(i) % columns),
                             static_cast<float>(static_cast<int>(i) / columns));
        children[i]->PlaceInParent({left + cell.x * pitch.x, top - cell.y * pitch.y - cellSize.y}, cellSize);
    }
}

}  // namespace citadel
