#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace citadel {

class Canvas;

// The rectangle of an interface element, placed inside its parent element's rectangle (the canvas for a top
// element). The anchors are fractions of the parent's rectangle; `sizeDelta` is added to the anchors' span and
// `anchoredPosition` moves the pivot away from the anchors' point at the pivot fraction. The object's Transform
// local position (x, y) moves the rectangle further, so code that moves objects moves interface elements too;
// its local scale (x, y) grows the rectangle about the pivot (children placed by anchors follow, children of a
// fixed size keep it) and the front end sizes texts by it. Rotation of interface objects is not applied. Values are
// canvas units (see `CanvasScaler`); an object without a RectTransform passes its parent's rectangle on, moved by its
// local position.
class RectTransform : public Component {
    CITADEL_COMPONENT(RectTransform)
public:
    // An axis-aligned rectangle; y grows upwards like the screen's.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
        bool Contains(glm::vec2 point) const {
            return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
        }
        Rect Scaled(float factor) const { return {min * factor, max * factor}; }
        Rect Intersect(const Rect& other) const;
        bool operator==(const Rect&) const = default;
    };

    // Written through the setters, which stamp the element in the layout's change record when a value changes.
    glm::vec2 GetAnchorMin() const { return anchorMin; }
    glm::vec2 GetAnchorMax() const { return anchorMax; }
    glm::vec2 GetPivot() const { return pivot; }
    glm::vec2 GetSizeDelta() const { return sizeDelta; }
    glm::vec2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchorMin(glm::vec2 value) { Assign(anchorMin, value); }
    void SetAnchorMax(glm::vec2 value) { Assign(anchorMax, value); }
    void SetPivot(glm::vec2 value) { Assign(pivot, value); }
    void SetSizeDelta(glm::vec2 value) { Assign(sizeDelta, value); }
    void SetAnchoredPosition(glm::vec2 value) { Assign(anchoredPosition, value); }

    void Fields(FieldVisitor& visitor) override;

    // The rectangle on the screen, in pixels from the bottom-left corner.
    Rect GetWorldRect() const;
    // The rectangle in canvas units, from the canvas's bottom-left corner.
    Rect GetCanvasRect() const;
    // This element's rectangle given its parent's, both in canvas units.
    Rect RectIn(const Rect& parent) const;
    // The size the anchors and `sizeDelta` give the element in `parent`, before its scale: what a layout group
    // arranges, so that a child zoomed for a moment keeps its place and size in the row.
    glm::vec2 SizeIn(const Rect& parent) const { return parent.Size() * (anchorMax - anchorMin) + sizeDelta; }

    // Moves the element so that its pivot lands on `screenPoint` (pixels); the anchors and size stay.
    void SetScreenPosition(glm::vec2 screenPoint);
    // Pins the element to its parent's lower-left corner with the given offset and size (canvas units), the way
    // layout groups place their children.
    void PlaceInParent(glm::vec2 offset, glm::vec2 size);

    // The rectangle an object's children are placed in, in canvas units (the canvas itself for a canvas object).
    static Rect CanvasRectOf(const GameObject& object);
    // The same, given the rectangle of the object's parent.
    static Rect RectInParent(const GameObject& object, const Rect& parent);
    // The canvas an object is drawn on: the nearest one at or above it, or nullptr.
    static Canvas* CanvasOf(const GameObject& object);

private:
    // The element gains or loses its rectangle for the layout as it is switched on or off.
    void OnEnable() override;
    void OnDisable() override;
    void Assign(glm::vec2& field, glm::vec2 value);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};
};

}  // namespace citadel
