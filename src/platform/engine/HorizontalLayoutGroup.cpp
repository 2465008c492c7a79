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
    // Kept between calls: groups arrange every frame.
    static std::vector<RectTransform*> children;
    static std::vector<glm::vec2> sizes;
    UILayout::LayoutChildren(GetGameObject(), children);
    if (children.empty()) return;
    const RectTransform::Rect own = RectTransform::CanvasRectOf(GetGameObject());
    const glm::vec2 inner = own.Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float equalWidth = (inner.x - gaps) / static_cast<float>(children.size());
    sizes.clear();
    float rowWidth = gaps;
    for (const RectTransform* child : children) {
        glm::vec2& size = sizes.emplace_back(RectTransform::RectInParent(child->GetGameObject(), own).Size());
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
