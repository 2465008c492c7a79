#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace citadel {

// A loaded scene: a name and the tree of objects it owns. Its root objects are the children of a hidden holder,
// so every object in the game is owned by exactly one transform.
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    Transform& Root() { return holder->GetTransform(); }
    std::vector<GameObject*> RootObjects() const;
    size_t RootCount() const { return holder->GetTransform().ChildCount(); }

    // Brings the scene into play: its active objects wake and enable, in tree order.
    void Activate();
    // Disables and destroys every object; the scene is empty afterwards.
    void Clear();

    // The object at `path` ("Paths/Path1/Waypoint3", names from the scene root), or nullptr.
    GameObject* FindByPath(const std::string& path) const;

    template <class T>
    void CollectComponents(std::vector<T*>& into, bool includeInactive) const {
        holder->VisitTree(includeInactive, [&](const GameObject& object) {
            if (&object == holder.get()) return true;
            // Straight from the list: a frame's render data gathers tens of thousands of components this way.
            for (const auto& component : object.Components())
                if (auto* typed = ComponentCast<T>::From(component.get())) into.push_back(typed);
            return true;
        });
    }

private:
    std::string name;
    std::unique_ptr<GameObject> holder;
};

}  // namespace citadel
