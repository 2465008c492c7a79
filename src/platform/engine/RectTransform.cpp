/*
 * Works out interface rectangles by recursion: CanvasRectOf first asks for the parent's rectangle,
 * up to the root, where the screen's is the starting point, and RectInParent then derives the
 * object's own from it. No result is kept, so each query repeats the walk. Everything is in canvas
 * units until GetWorldRect multiplies by the canvas's scale factor. The setters end in Assign,
 * which touches the layout record only when a value differs.
 */
#include "platform/engine/RectTransform.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutRecord.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RectTransform);

RectTransform::Rect RectTransform::Rect::Intersect(const Rect& other) const {
    const glm::vec2 low = glm::max(min, other.min);
    // Rectangles that don't overlap give an empty one, not a negative size: x spans 0..2 and 5..8
    // give low 5 and high max(5, 2) = 5.
    return {low, glm::max(low, glm::min(max, other.max))};
}

void RectTransform::Fields(FieldVisitor& visitor) {
    visitor.Field("anchorMin", anchorMin);
    visitor.Field("anchorMax", anchorMax);
    visitor.Field("pivot", pivot);
    visitor.Field("sizeDelta", sizeDelta);
    visitor.Field("anchoredPosition", anchoredPosition);
}

void RectTransform::OnEnable() { LayoutRecord::Touch(GetGameObject()); }

void RectTransform::OnDisable() { LayoutRecord::Touch(GetGameObject()); }

void RectTransform::Assign(glm::vec2& field, glm::vec2 value) {
    if (field == value) return;
    field = value;
    LayoutRecord::Touch(GetGameObject());
}

RectTransform::Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 anchorLow = parent.min + parent.Size() * anchorMin;
    const glm::vec2 anchorHigh = parent.min + parent.Size() * anchorMax;
    const glm::vec3 scale = GetTransform().GetLocalScale();
    // Scale grows the element about its pivot, as a pop-up zoom wants.
    const glm::vec2 size = SizeIn(parent) * glm::vec2(scale.x, scale.y);
    const glm::vec3 local = GetTransform().GetLocalPosition();
    const glm::vec2 pivotPoint =
        glm::mix(anchorLow, anchorHigh, pivot) + anchoredPosition + glm::vec2(local.x, local.y);
    // In a parent 200 wide at 0, with both anchors and the pivot at 0.5, a width of 100 and no
    // offsets, the pivot point is 100 and the span 50..150; a scale of 2 makes it 0..200.
    const glm::vec2 low = pivotPoint - size * pivot;
    return {low, low + size};
}

RectTransform::Rect RectTransform::GetCanvasRect() const { return CanvasRectOf(GetGameObject()); }

RectTransform::Rect RectTransform::GetWorldRect() const {
    const Canvas* canvas = CanvasOf(GetGameObject());
    return GetCanvasRect().Scaled(canvas ? canvas->ScaleFactor() : 1.0f);
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const Canvas* canvas = CanvasOf(GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Rect rect = GetCanvasRect();
    // Adds only the distance still missing between the pivot's present place and the target: with
    // the pivot at 100, screen pixel 300 at scale factor 2 is canvas unit 150, so 50 is added.
    SetAnchoredPosition(anchoredPosition + screenPoint / scale - (rect.min + rect.Size() * pivot));
}

void RectTransform::PlaceInParent(glm::vec2 offset, glm::vec2 size) {
    SetAnchorMin(glm::vec2(0.0f));
    SetAnchorMax(glm::vec2(0.0f));
    SetSizeDelta(size);
    const glm::vec3 local = GetTransform().GetLocalPosition();
    // With both anchors at zero, RectIn measures from the parent's low corner to the pivot, hence
    // size * pivot. It also adds the local position, so that is taken off here to cancel out.
    SetAnchoredPosition(offset + size * pivot - glm::vec2(local.x, local.y));
}

RectTransform::Rect RectTransform::CanvasRectOf(const GameObject& object) {
    const Transform* parent = object.GetTransform().GetParent();
    return RectInParent(object, parent ? CanvasRectOf(parent->GetGameObject()) : Canvas::ScreenRect());
}

RectTransform::Rect RectTransform::RectInParent(const GameObject& object, const Rect& parent) {
    // The canvas is asked first, so on an object with both components the RectTransform's own
    // values don't count.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->CanvasRect();
    if (const RectTransform* own = object.GetComponent<RectTransform>()) return own->RectIn(parent);
    const glm::vec3 local = object.GetTransform().GetLocalPosition();
    return {parent.min + glm::vec2(local.x, local.y), parent.max + glm::vec2(local.x, local.y)};
}

Canvas* RectTransform::CanvasOf(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent())
        if (Canvas* canvas = at->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace citadel
