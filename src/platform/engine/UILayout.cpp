#include "platform/engine/UILayout.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GridLayoutGroup.h"
#include "platform/engine/HorizontalLayoutGroup.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"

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

void RebuildObject(GameObject& object, const Canvas& root) {
    if (auto* group = Live<HorizontalLayoutGroup>(object)) group->Arrange();
    if (auto* grid = Live<GridLayoutGroup>(object)) grid->Arrange();
    if (auto* scroll = Live<ScrollRect>(object)) scroll->PlaceContent();
    if (auto* slider = Live<Slider>(object)) slider->UpdateVisuals();
    if (auto* toggle = Live<Toggle>(object)) toggle->UpdateGraphic();
    const Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        GameObject& child = transform.GetChild(i).GetGameObject();
        if (child.IsActive() && !IsNestedCanvas(child, root)) RebuildObject(child, root);
    }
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

void UILayout::Rebuild(Canvas& canvas) { RebuildObject(canvas.GetGameObject(), canvas); }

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

std::vector<RectTransform*> UILayout::LayoutChildren(const GameObject& parent) {
    std::vector<RectTransform*> children;
    const Transform& transform = parent.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        if (!child.IsActive()) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

}  // namespace citadel
