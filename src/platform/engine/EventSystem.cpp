#include "platform/engine/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/UILayout.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(EventSystem);

namespace {

using Event = PointerHandler::Event;

std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

bool IsHitAt(const UILayout::Element& element, glm::vec2 point) {
    if (!element.blocksRaycasts || !element.rect.Contains(point) || !element.clip.Contains(point)) return false;
    const Image* image = element.object->GetComponent<Image>();
    return image && image->IsActiveAndEnabled() && image->raycastTarget;
}

// Calls `call` on every live handler of `object`; the list is re-read each step, as a handler may add components.
template <class Call>
void ForEachHandler(GameObject& object, Call&& call) {
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = ComponentCast<PointerHandler>::From(component)) call(*handler);
    }
}

bool HasHandler(GameObject& object, bool forDrag) {
    bool found = false;
    ForEachHandler(object, [&](PointerHandler& handler) { found = found || !forDrag || handler.HandlesDrag(); });
    return found;
}

// The nearest object at or above `hit` with a handler (for drags: one that takes drags).
GameObject* HandlerObject(GameObject* hit, bool forDrag) {
    for (Transform* at = hit ? &hit->GetTransform() : nullptr; at; at = at->GetParent())
        if (HasHandler(at->GetGameObject(), forDrag)) return &at->GetGameObject();
    return nullptr;
}

std::vector<Ref<GameObject>> ChainOf(GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* at = hit ? &hit->GetTransform() : nullptr; at; at = at->GetParent())
        chain.emplace_back(&at->GetGameObject());
    return chain;
}

bool InChain(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

template <class Call>
void Deliver(const Ref<GameObject>& target, Call&& call) {
    if (GameObject* object = target.Get()) ForEachHandler(*object, call);
}

}  // namespace

EventSystem* EventSystem::Current() { return EnabledSystems().empty() ? nullptr : EnabledSystems().back(); }

void EventSystem::OnEnable() { EnabledSystems().push_back(this); }

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // Hovered elements hear the pointer leave, so that no highlight stays on when another system takes over.
    for (auto& [id, state] : pointers) ExitAll(state, id);
    pointers.clear();
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<UILayout::Element> elements = UILayout::Collect(**canvas);
        for (auto element = elements.rbegin(); element != elements.rend(); ++element)
            if (IsHitAt(*element, screenPoint)) return element->object;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == -1) return Raycast(Input::MousePosition()) != nullptr;
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == pointerId) return Raycast(touch.position) != nullptr;
    return false;
}

void EventSystem::Update() {
    if (Current() != this) return;  // a second system (an added scene's) would deliver every event twice
    for (auto& [id, state] : pointers) state.seen = false;
    Process({-1, Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
             Input::GetMouseButtonUp(0), true, false});
    for (const Touch& touch : Input::Touches()) {
        const bool ended = touch.phase == _TouchPhase::Ended;
        const bool canceled = touch.phase == _TouchPhase::Canceled;
        Process({touch.fingerId, touch.position, touch.phase == _TouchPhase::Began, !ended && !canceled,
                 ended || canceled, !ended && !canceled, canceled});
    }
    ForgetLiftedTouches();
}

void EventSystem::Process(const PointerFrame& frame) {
    PointerState& state = pointers[frame.id];
    state.seen = true;
    const Event event{frame.id, frame.position,
                      state.isPressed ? frame.position - state.lastPosition : glm::vec2(0.0f)};
    GameObject* hit = nullptr;
    if (NeedsHitTest(state, frame)) {
        hit = frame.canceled ? nullptr : Raycast(frame.position);
        Hover(state, hit, event);
        state.hitKnown = true;
    } else if (!state.hovered.empty()) {
        hit = state.hovered.front().Get();
    }
    if (frame.down) Press(state, hit, event);
    if (frame.held && state.isPressed) Drag(state, event);
    if (frame.up && state.isPressed) Release(state, hit, event);  // a canceled touch hits nothing: no click
    state.lastPosition = frame.position;
    if (!frame.present) ExitAll(state, frame.id);
}

// A pointer that stays where it was over an element that is still there hits what it hit: the walk over every
// panel is kept for frames where the pointer moved, went down or up, or lost what it was over.
bool EventSystem::NeedsHitTest(const PointerState& state, const PointerFrame& frame) {
    if (!state.hitKnown || frame.down || frame.up || frame.canceled || frame.position != state.lastPosition)
        return true;
    if (state.hovered.empty()) return false;
    const GameObject* hit = state.hovered.front().Get();
    return hit == nullptr || !hit->IsActive();
}

void EventSystem::Hover(PointerState& state, GameObject* hit, const Event& event) {
    std::vector<Ref<GameObject>> chain = ChainOf(hit);
    const std::vector<Ref<GameObject>> left = std::move(state.hovered);
    state.hovered = chain;
    for (const Ref<GameObject>& object : left)
        if (!InChain(chain, object)) Deliver(object, [&](PointerHandler& h) { h.OnPointerExit(event); });
    // Enters run from the outermost element inwards, the way the pointer crosses their edges.
    for (auto object = chain.rbegin(); object != chain.rend(); ++object)
        if (!InChain(left, *object)) Deliver(*object, [&](PointerHandler& h) { h.OnPointerEnter(event); });
}

void EventSystem::Press(PointerState& state, GameObject* hit, const Event& event) {
    state.isPressed = true;
    state.dragging = false;
    state.pressPosition = event.position;
    state.pressed = HandlerObject(hit, false);
    state.dragged = HandlerObject(state.pressed.Get(), true);
    Deliver(state.pressed, [&](PointerHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::Drag(PointerState& state, const Event& event) {
    if (!state.dragging && glm::distance(event.position, state.pressPosition) < kDragThreshold) return;
    state.dragging = true;
    if (event.delta != glm::vec2(0.0f)) Deliver(state.dragged, [&](PointerHandler& h) { h.OnPointerDrag(event); });
}

void EventSystem::Release(PointerState& state, GameObject* hit, const Event& event) {
    state.isPressed = false;
    Deliver(state.pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
    // A drag handed to an element other than the pressed one (a scroll view) takes the press over: no click.
    const bool draggedAway = state.dragging && state.dragged != state.pressed;
    if (!draggedAway && state.pressed && HandlerObject(hit, false) == state.pressed.Get())
        Deliver(state.pressed, [&](PointerHandler& h) { h.OnPointerClick(event); });
    state.pressed = nullptr;
    state.dragged = nullptr;
}

void EventSystem::ExitAll(PointerState& state, int pointerId) {
    Hover(state, nullptr, Event{pointerId, state.lastPosition, glm::vec2(0.0f)});
}

void EventSystem::ForgetLiftedTouches() {
    std::erase_if(pointers, [](const auto& entry) { return !entry.second.seen; });
}

}  // namespace citadel
