#include "platform/engine/GameObject.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RefFields.h"
#include "platform/engine/Scene.h"

namespace citadel {

GameObject::GameObject(std::string name) : name(std::move(name)), transform(*this) {}

GameObject::~GameObject() { ShutDown(); }

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Transform* target = parent;
    if (!target) {
        SceneManager& scenes = Engine::Current().Scenes();
        Scene* scene = scenes.GetActiveScene();
        target = scene ? &scene->Root() : &scenes.CreateScene("Untitled").Root();
    }
    return target->AdoptChild(std::make_unique<GameObject>(std::move(name)));
}

std::unique_ptr<GameObject> GameObject::MakeHolder(std::string name, Scene* scene) {
    auto holder = std::make_unique<GameObject>(std::move(name));
    holder->isHolder = true;
    holder->scene = scene;
    return holder;
}

void GameObject::SetActive(bool active) {
    if (isHolder || activeSelf == active) return;
    activeSelf = active;
    Transform* parent = transform.parent;
    RefreshActive(parent && parent->owner->activeInHierarchy);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner = this;
    components.push_back(std::move(component));
    if (activeInHierarchy) added.Activate();
    TellCollidersComponentsChanged();
    return added;
}

void GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == components.end()) return;
    component.StopAllRoutines();
    component.Deactivate();
    if (component.awoken && !component.destroyCalled) {
        component.destroyCalled = true;
        component.OnDestroy();
    }
    // Find it again: OnDestroy may have added components.
    it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) components.erase(it);
    TellCollidersComponentsChanged();
}

// The physics index keeps the body of each collider's object (a unit, say), which may be the component that came
// or went.
void GameObject::TellCollidersComponentsChanged() {
    for (const auto& component : components)
        if (auto* collider = ComponentCast<Collider>::From(component.get())) collider->ComponentsChanged();
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = activeSelf && parentActive && scene != nullptr && !shutDown;
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    // Indexes, not iterators: a hook may add components or children while we walk them.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (activeInHierarchy) {
            component.Activate();
        } else {
            component.StopAllRoutines();
            component.Deactivate();
        }
    }
    for (size_t i = 0; i < transform.children.size(); ++i) transform.children[i]->RefreshActive(activeInHierarchy);
}

namespace {

// Pools renew at every return, hundreds of times a second in a battle, and a pooled tree holds a handful of members:
// lists kept from one renewal to the next and a plain search over them spare any allocation. Nothing during a
// renewal can renew another tree, so one pair of lists serves every call.
std::vector<Object*> renewedMembers;
std::vector<std::pair<RefBase*, Object*>> renewedInside;

}  // namespace

void GameObject::Renew() {
    CollectRenewal();
    for (Object* member : renewedMembers) member->Renew();
    for (auto& [ref, target] : renewedInside) ref->SetObject(target);
}

void GameObject::ReserveRenewal() { CollectRenewal(); }

void GameObject::CollectRenewal() {
    renewedMembers.clear();
    renewedInside.clear();
    CollectMembers(renewedMembers);
    auto inTree = [](const Object* target) {
        return target && std::find(renewedMembers.begin(), renewedMembers.end(), target) != renewedMembers.end();
    };
    // Taken before the lives change: afterwards these references no longer resolve.
    for (Object* member : renewedMembers) {
        auto* component = dynamic_cast<Component*>(member);
        if (!component) continue;
        VisitRefFields(*component, [&](RefBase& ref) {
            if (Object* target = ref.GetObject(); inTree(target)) renewedInside.emplace_back(&ref, target);
        });
    }
}

void GameObject::CollectMembers(std::vector<Object*>& members) {
    members.push_back(this);
    for (const auto& component : components) members.push_back(component.get());
    for (const auto& child : transform.children) child->CollectMembers(members);
}

void GameObject::SetSceneRecursive(Scene* newScene) {
    scene = newScene;
    for (const auto& child : transform.children) child->SetSceneRecursive(newScene);
}

// Every OnDisable of the tree runs before any OnDestroy of it, so handlers may still read their neighbours.
void GameObject::ShutDown() {
    if (shutDown) return;
    shutDown = true;
    if (activeInHierarchy) RefreshActive(false);
    for (size_t i = 0; i < transform.children.size(); ++i) transform.children[i]->ShutDown();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        component.StopAllRoutines();
        if (component.awoken && !component.destroyCalled) {
            component.destroyCalled = true;
            component.OnDestroy();
        }
    }
}

}  // namespace citadel
