#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace citadel {

class Scene;

// A node of the scene tree: a name, a physics layer, an active flag, one transform and an ordered list of
// components. Objects are owned by their parent's transform; the roots of a scene by the scene's hidden holder.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    // A new object at the root of the active scene (or under `parent`), active, at the origin.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // The hidden root that owns a scene's objects (`scene` set) or the templates (`scene` nullptr).
    static std::unique_ptr<GameObject> MakeHolder(std::string name, Scene* scene);

    std::string name;
    int32_t layer = 0;  // 0..31

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    bool IsActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor, inside a loaded scene (templates never are).
    bool IsActive() const { return activeInHierarchy; }
    void SetActive(bool active);

    // The scene this object belongs to, or nullptr for templates.
    Scene* GetScene() const { return scene; }
    bool IsTemplate() const { return scene == nullptr; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (auto* typed = ComponentCast<T>::From(component.get())) return typed;
        return nullptr;
    }
    // The first component of type T, added first when there is none.
    template <class T>
    T& GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) return *existing;
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* typed = ComponentCast<T>::From(component.get())) found.push_back(typed);
        return found;
    }
    // Depth-first, this object first. Inactive objects are searched only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& object) {
            if (!found) found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachComponentInChildren<T>(includeInactive, [&](T& typed) {
            found.push_back(&typed);
            return true;
        });
        return found;
    }
    // The same components, handed to `visit` in the same order until it returns false, with no list made: for
    // what runs at every use of a pooled object.
    template <class T, class Visit>
    void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
        VisitTree(includeInactive, [&](const GameObject& object) {
            for (const auto& component : object.components)
                if (auto* typed = ComponentCast<T>::From(component.get()); typed && !visit(*typed)) return false;
            return true;
        });
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Visits this object and its descendants depth-first until `visit` returns false; returns false if stopped.
    template <class Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !activeInHierarchy) return true;
        if (!visit(*this)) return false;
        for (size_t i = 0; i < transform.ChildCount(); ++i)
            if (!transform.GetChild(i).GetGameObject().VisitTree(includeInactive, visit)) return false;
        return true;
    }

    // Ends the life of this object and of everything in its tree (components and descendants, active or not) and
    // starts the next one in place, for pools that hand the same object out again: every handle taken so far to
    // any of them reads empty, as after a destroy, so nothing aimed at the last use reaches the next. The
    // references between members of the tree that the components' `Fields()` declare are carried over, as
    // `Instantiate` carries them into a copy; any other handle, a cache taken at run time included, belongs to
    // the old life, and a component re-takes such caches in `OnEnable`, with which every life begins.
    void Renew();
    // Gives the lists a renewal keeps from one call to the next room for this tree, for a pool to call as it is
    // filled: the first return of a large tree in the battle then grows no list. Changes nothing of the tree.
    void ReserveRenewal();

    // Removes and destroys one component at once (its `OnDisable` and `OnDestroy` run first).
    void RemoveComponent(Component& component);

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;

    // Re-evaluates the hierarchy's active state after a change above or at this object.
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* newScene);
    void CollectMembers(std::vector<Object*>& members);
    // The members of the tree into the renewal's lists, and the references between them that outlive a renewal.
    void CollectRenewal();
    void ShutDown();
    void TellCollidersComponentsChanged();

    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    Scene* scene = nullptr;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isHolder = false;  // the hidden root of a scene or of the template library
    bool shutDown = false;
};

template <class T>
T* Component::GetComponent() const {
    return GetGameObject().GetComponent<T>();
}

// Accepts a game object that carries a `T`: a reference field that must name, say, a creep template.
template <class T>
bool CarriesComponent(Object* object) {
    const auto* gameObject = dynamic_cast<GameObject*>(object);
    return gameObject != nullptr && gameObject->GetComponent<T>() != nullptr;
}

}  // namespace citadel
