#include "platform/engine/UILayout.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutDriver.h"
#include "platform/engine/ScrollRect.h"

namespace citadel {
namespace {

bool IsNestedCanvas(const GameObject& object, const Canvas& root) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas != &root;
}

template <class T>
T* Live(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

// The canvas that draws `object`: the nearest one at or above it.
const Canvas* DrawingCanvas(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent())
        if (const Canvas* canvas = at->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

int Depth(const GameObject& object) {
    int depth = 0;
    for (const Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) ++depth;
    return depth;
}

// Walks one object and its subtree; `parent` is the parent's element with its rectangles in canvas units.
void CollectObject(GameObject& object, const UILayout::Element& parent, const Canvas& root, float scale,
                   std::vector<UILayout::Element>& into) {
    const CanvasGroup::State state =
        CanvasGroup::State{parent.alpha, parent.interactable, parent.blocksRaycasts}.Below(object);
    UILayout::Element element{&object,
                              RectTransform::RectInParent(object, parent.rect),
                              parent.clip,
                              state.alpha,
                              state.interactable,
                              state.blocksRaycasts};
    UILayout::Element& drawn = into.emplace_back(element);
    drawn.rect = element.rect.Scaled(scale);
    drawn.clip = element.clip.Scaled(scale);
    if (Live<ScrollRect>(object)) element.clip = element.clip.Intersect(element.rect);
    const Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        GameObject& child = transform.GetChild(i).GetGameObject();
        if (child.IsActive() && !IsNestedCanvas(child, root)) CollectObject(child, element, root, scale, into);
    }
}

}  // namespace

void UILayout::Rebuild(Canvas& canvas) {
    // Kept between frames: the canvases rebuild every frame and a fresh list each time would allocate.
    struct Driver {
        int depth;
        size_t woke;
        LayoutDriver* driver;
    };
    static std::vector<Driver> drivers;
    drivers.clear();
    for (LayoutDriver* driver : LayoutDriver::Live())
        if (DrawingCanvas(driver->GetGameObject()) == &canvas)
            drivers.push_back({Depth(driver->GetGameObject()), drivers.size(), driver});
    // Shallower first, so that a group sees the size its own parent gave it; equal depths in the order they woke.
    // A plain sort on both keys: a stable sort takes a buffer from the heap on every call.
    std::sort(drivers.begin(), drivers.end(), [](const Driver& a, const Driver& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.woke < b.woke;
    });
    for (const auto& [depth, woke, driver] : drivers)
        if (driver->IsActiveAndEnabled()) driver->ApplyLayout();  // an earlier one may have hidden it
}

std::vector<UILayout::Element> UILayout::Collect(const Canvas& canvas) {
    std::vector<Element> elements;
    GameObject& object = canvas.GetGameObject();
    if (!object.IsActive()) return elements;
    const Transform* parent = object.GetTransform().GetParent();
    const CanvasGroup::State above = parent ? CanvasGroup::StateOf(parent->GetGameObject()) : CanvasGroup::State{};
    const RectTransform::Rect whole = canvas.CanvasRect();
    const Element top{nullptr, whole, whole, above.alpha, above.interactable, above.blocksRaycasts};
    CollectObject(object, top, canvas, canvas.ScaleFactor(), elements);
    return elements;
}

void UILayout::LayoutChildren(const GameObject& parent, std::vector<RectTransform*>& into) {
    into.clear();
    const Transform& transform = parent.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        if (!child.IsActive()) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) into.push_back(rect);
    }
}

}  // namespace citadel
