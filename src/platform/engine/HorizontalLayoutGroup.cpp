/*
 * Measures the whole row in a first pass over the layout children, then places them in a second,
 * moving x along by each child's width plus the spacing. Both passes get sizes from ChildSize with
 * the same inputs, so the measured width matches what is placed. InputsChangedSince compares the
 * fields with the settings last kept.
 */
#include "platform/engine/HorizontalLayoutGroup.h"

#include <algorithm>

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

bool HorizontalLayoutGroup::InputsChangedSince(LayoutRecord::Moment since) const {
    return CurrentSettings() != appliedSettings || GroupChangedSince(since);
}

glm::vec2 HorizontalLayoutGroup::ChildSize(const RectTransform& child, const RectTransform::Rect& own, glm::vec2 inner,
                                           float equalWidth) const {
    glm::vec2 size = child.SizeIn(own);
    // The share turns negative once the gaps outgrow the inner width: 4 children, spacing 20 and
    // 50 of width give (50 - 60) / 4 = -2.5, held at 0 here.
    if (childForceExpandWidth) size.x = std::max(0.0f, equalWidth);
    if (childForceExpandHeight) size.y = inner.y;
    return size;
}

// Two passes over the children, the row's width first, instead of a list of their sizes: no list, no heap.
void HorizontalLayoutGroup::Arrange() {
    const size_t count = UILayout::LayoutChildCount(GetGameObject());
    if (count == 0) return;
    const RectTransform::Rect own = RectTransform::CanvasRectOf(GetGameObject());
    const glm::vec2 inner = own.Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
    // The count is unsigned, so the early return above also keeps count - 1 from wrapping.
    const float gaps = spacing * static_cast<float>(count - 1);
    // Three children in 320 with spacing 10 get (320 - 20) / 3 = 100 each.
    const float equalWidth = (inner.x - gaps) / static_cast<float>(count);
    float rowWidth = gaps;
    UILayout::ForEachLayoutChild(
        GetGameObject(), [&](const RectTransform& child) { rowWidth += ChildSize(child, own, inner, equalWidth).x; });
    const glm::vec2 align = AnchorFraction(childAlignment);
    // A row wider than the inner width makes the free space negative, so a fraction of 0.5 lets it
    // stick out equally on both sides.
    float x = padding.x + (inner.x - rowWidth) * align.x;
    UILayout::ForEachLayoutChild(GetGameObject(), [&](RectTransform& child) {
        const glm::vec2 size = ChildSize(child, own, inner, equalWidth);
        // Each child is aligned vertically by its own height, starting from the bottom padding.
        child.PlaceInParent({x, padding.w + (inner.y - size.y) * align.y}, size);
        x += size.x + spacing;
    });
}

}  // namespace citadel
