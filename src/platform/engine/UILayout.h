#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace citadel {

class Canvas;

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
    // before children, so that a group sees the sizes its own parent gave it. Each applies only when something it
    // reads changed since it last did, and all of them when the canvas changed its size; what shows is the same as
    // if every one applied every frame.
    static void Rebuild(Canvas& canvas);
    // The canvas's active objects in draw order (parents before children, earlier siblings first), without the
    // trees of nested canvases, which draw on their own.
    static std::vector<Element> Collect(const Canvas& canvas);

    // Hands `visit` the active children of `parent` that have a RectTransform, in order: what a layout group
    // arranges. No list is made, so that a group arranging a new child mid-battle takes nothing from the heap.
    template <class Visit>
    static void ForEachLayoutChild(const GameObject& parent, Visit&& visit) {
        const Transform& transform = parent.GetTransform();
        for (size_t i = 0; i < transform.ChildCount(); ++i) {
            const GameObject& child = transform.GetChild(i).GetGameObject();
            if (!child.IsActive()) continue;
            if (RectTransform* rect = child.GetComponent<RectTransform>()) visit(*rect);
        }
    }
    static size_t LayoutChildCount(const GameObject& parent);

private:
    static void PlaceDrivers();
    // The canvas's live drivers in the order they apply.
    static void ListDrivers(Canvas& canvas);
};

}  // namespace citadel
