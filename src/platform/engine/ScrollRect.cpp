/*
 * Scrolls by moving the content's anchored position, never the viewport. A drag changes
 * `normalizedPosition` and places the content straight away; any other change to the settings or
 * to either rectangle is noticed by `InputsChangedSince`, and `ApplyLayout` runs the same
 * placement.
 */
#include "platform/engine/ScrollRect.h"

#include <glm/common.hpp>

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ScrollRect);

void ScrollRect::Fields(FieldVisitor& visitor) {
    visitor.Field("content", content);
    visitor.Field("horizontal", horizontal);
    visitor.Field("vertical", vertical);
    visitor.Field("normalizedPosition", normalizedPosition);
}

// The content's rectangle, which the view moves, is read too: what else moves or resizes it is undone or followed.
bool ScrollRect::InputsChangedSince(LayoutRecord::Moment since) const {
    if (CurrentSettings() != appliedSettings || LayoutRecord::RectChangedSince(GetGameObject(), since)) return true;
    const RectTransform* moved = content.Get();
    return moved && LayoutRecord::RectChangedSince(moved->GetGameObject(), since);
}

glm::vec2 ScrollRect::ScrollRange() const {
    const RectTransform* moved = content.Get();
    if (!moved) return glm::vec2(0.0f);
    return moved->GetCanvasRect().Size() - RectTransform::CanvasRectOf(GetGameObject()).Size();
}

void ScrollRect::PlaceContent() {
    RectTransform* moved = content.Get();
    if (!moved) return;
    const RectTransform::Rect viewport = RectTransform::CanvasRectOf(GetGameObject());
    // With a viewport 300 high starting at 0 and content 800 high, the range is 500: position 1
    // puts the content's bottom at -500 and its top at 300, level with the viewport's top. The
    // stored position is clamped only for this calculation.
    const glm::vec2 wanted = viewport.min - ScrollRange() * glm::clamp(normalizedPosition, 0.0f, 1.0f);
    const glm::vec2 shift = wanted - moved->GetCanvasRect().min;
    glm::vec2 position = moved->GetAnchoredPosition();
    if (horizontal) position.x += shift.x;
    if (vertical) position.y += shift.y;
    moved->SetAnchoredPosition(position);
}

void ScrollRect::OnPointerDrag(const Event& event) {
    const Canvas* canvas = RectTransform::CanvasOf(GetGameObject());
    // Pointer movement is divided by the canvas scale because the range is in canvas units.
    const glm::vec2 moved = event.delta / (canvas ? canvas->ScaleFactor() : 1.0f);
    const glm::vec2 range = ScrollRange();
    // The content follows the finger, so dragging up shows what lies further down.
    if (horizontal && range.x > 0)
        normalizedPosition.x = glm::clamp(normalizedPosition.x - moved.x / range.x, 0.0f, 1.0f);
    // Content that fits has a range of zero or less, so its position stays and nothing divides by
    // zero.
    if (vertical && range.y > 0)
        normalizedPosition.y = glm::clamp(normalizedPosition.y - moved.y / range.y, 0.0f, 1.0f);
    PlaceContent();
}

}  // namespace citadel
