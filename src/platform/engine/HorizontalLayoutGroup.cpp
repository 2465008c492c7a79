#include "platform/engine/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UILayout.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Fields(FieldVisitor& visitor) {
    visitor.Field("padding", padding);
    visitor.Field("spacing", spacing);
    visitor.Field("childAlignment", childAlignment);
    visitor.Field("childForceExpandWidth", childForceExpandWidth);
    visitor.Field("childForceExpandHeight", childForceExpandHeight);
}

void HorizontalLayoutGroup::Arrange() {
    const std::vector<RectTransform*> children = UILayout::LayoutChildren(GetGameObject());
    if (children.empty()) return;
    const glm::vec2 inner =
        RectTransform::CanvasRectOf(GetGameObject()).Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float equalWidth = (inner.x - gaps) / static_cast<float>(children.size());
    std::vector<glm::vec2> sizes;
    float rowWidth = gaps;
    for (const RectTransform* child : children) {
        glm::vec2& size = sizes.emplace_back(child->GetCanvasRect().Size());
        if (childForceExpandWidth) size.x = std::max(0.0f, equalWidth);
        if (childForceExpandHeight) size.y = inner.y;
        rowWidth += size.x;
    }
    const glm::vec2 align = AnchorFraction(childAlignment);
    float x = padding.x + (inner.x - rowWidth) * align.x;
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->PlaceInParent({x, padding.w + (inner.y - sizes[i].y) * align.y}, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

}  // namespace citadel
