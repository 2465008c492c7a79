/*
 * Keeps all objects of a scene under one holder object and goes through the holder's transform to
 * wake, list, find and destroy them.
 */
#include "platform/engine/Scene.h"

namespace citadel {

Scene::Scene(std::string name) : name(std::move(name)), holder(GameObject::MakeHolder(this->name, this)) {}

Scene::~Scene() { Clear(); }

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    const Transform& root = holder->GetTransform();
    for (size_t i = 0; i < root.ChildCount(); ++i) roots.push_back(&root.GetChild(i).GetGameObject());
    return roots;
}

void Scene::Activate() { holder->RefreshActive(true); }

void Scene::Clear() {
    // Walks a snapshot of the roots, so each one is shut down before the list that owns them is
    // emptied.
    for (GameObject* object : RootObjects()) object->ShutDown();
    holder->GetTransform().children.clear();
}

GameObject* Scene::FindByPath(const std::string& path) const {
    Transform* found = holder->GetTransform().Find(path);
    return found ? &found->GetGameObject() : nullptr;
}

}  // namespace citadel
