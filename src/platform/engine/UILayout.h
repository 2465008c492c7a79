#pragma once

#include <vector>

#include "platform/engine/RectTransform.h"

namespace citadel {

class Canvas;
class GameObject;

// The headless half of the interface: computes where every element of a canvas is and how it shows, so that the
// front end only draws rectangles and the event system hits the same rectangles.
class UILayout {
public:
    // One active object of a canvas's tree as the front end draws it.
    struct Element {
        GameObject* object = nullptr;  // valid until the tree changes
        RectTransform::Rect rect;      // screen pixels
        RectTransform::Rect clip;      // screen pixels; drawing and hits stay inside (scroll views clip)
        float alpha = 1;               // product of the canvas groups above
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    // Applies the layout groups, scroll views, slider fills and toggle marks of the canvas's active tree, parents
    // before children, so that a group sees the sizes its own parent gave it.
    static void Rebuild(Canvas& canvas);
    // The canvas's active objects in draw order (parents before children, earlier siblings first), without the
    // trees of nested canvases, which draw on their own.
    static std::vector<Element> Collect(const Canvas& canvas);

    // Fills `into` with the active children of `parent` that have a RectTransform, in order: what a layout group
    // arranges. A list the caller keeps, as groups arrange every frame.
    static void LayoutChildren(const GameObject& parent, std::vector<RectTransform*>& into);
};

}  // namespace citadel
