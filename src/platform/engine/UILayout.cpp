#include "platform/engine/UILayout.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutDriver.h"
#include "platform/engine/LayoutRecord.h"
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

// Looks again for the canvas and depth of each driver whose object or an ancestor was put under a new parent since
// it was placed; any that changed, or a driver or canvas that came or went, makes every canvas list its drivers
// again. Moves change neither, and most frames attach nothing: health bars follow their units every frame.
void UILayout::PlaceDrivers() {
    static uint64_t placedSet = 0;
    static uint64_t placedAtAttach = 0;
    const bool everyDriver = placedSet != LayoutRecord::DriverSetCount();
    if (!everyDriver && placedAtAttach == LayoutRecord::AttachCount()) return;
    bool changed = everyDriver;
    size_t woke = 0;
    for (LayoutDriver* driver : LayoutDriver::Live()) {
        driver->woke = woke++;
        const GameObject& object = driver->GetGameObject();
        if (!everyDriver && !LayoutRecord::ChainStampedSince(object, driver->placedAt)) continue;
        Canvas* canvas = RectTransform::CanvasOf(object);
        const int depth = Depth(object);
        changed = changed || driver->placedOn.Get() != canvas || driver->placedDepth != depth;
        driver->placedOn = canvas;
        driver->placedDepth = depth;
        driver->placedAt = LayoutRecord::Now().layout;
    }
    if (changed) LayoutRecord::DriversChanged();
    placedSet = LayoutRecord::DriverSetCount();
    placedAtAttach = LayoutRecord::AttachCount();
}

void UILayout::ListDrivers(Canvas& canvas) {
    std::vector<LayoutDriver*>& drivers = canvas.layout.drivers;
    drivers.clear();
    // As much room as the live list has: a canvas taking more drivers grows with it, in the same frame.
    drivers.reserve(LayoutDriver::Live().capacity());
    for (LayoutDriver* driver : LayoutDriver::Live())
        if (driver->placedOn.Get() == &canvas) drivers.push_back(driver);
    // Shallower first, so that a group sees the size its own parent gave it; equal depths in the order they woke,
    // which a stable sort keeps (the live list is in that order), but a stable sort takes a buffer from the heap.
    std::sort(drivers.begin(), drivers.end(), [](const LayoutDriver* a, const LayoutDriver* b) {
        return a->placedDepth != b->placedDepth ? a->placedDepth < b->placedDepth : a->woke < b->woke;
    });
    canvas.layout.listedSet = LayoutRecord::DriverSetCount();
}

void UILayout::Rebuild(Canvas& canvas) {
    PlaceDrivers();
    if (canvas.layout.listedSet != LayoutRecord::DriverSetCount()) ListDrivers(canvas);
    const RectTransform::Rect rect = canvas.CanvasRect();
    const bool resized = rect != canvas.layout.rect;
    canvas.layout.rect = rect;
    for (LayoutDriver* driver : canvas.layout.drivers)
        if (driver->IsActiveAndEnabled()) driver->UpdateLayout(resized);  // an earlier one may have hidden it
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

size_t UILayout::LayoutChildCount(const GameObject& parent) {
    size_t count = 0;
    ForEachLayoutChild(parent, [&](const RectTransform&) { ++count; });
    return count;
}

}  // namespace citadel
