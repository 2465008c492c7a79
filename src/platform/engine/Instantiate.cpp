#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RefFields.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

using CopyMap = std::unordered_map<const Object*, Object*>;

std::unique_ptr<GameObject> CopyTree(const GameObject& original, CopyMap& copies, std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(original.name);
    copy->layer = original.layer;
    copy->SetActive(original.IsActiveSelf());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.GetLocalPosition());
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale());
    copies[&original] = copy.get();
    for (const auto& component : original.Components()) {
        std::unique_ptr<Component> clone = component->Clone();
        copies[component.get()] = clone.get();
        made.push_back(clone.get());
        copy->AddComponent(std::move(clone));  // the copy is not in a scene yet: nothing wakes
    }
    for (size_t i = 0; i < from.ChildCount(); ++i)
        to.AdoptChild(CopyTree(from.GetChild(i).GetGameObject(), copies, made));
    return copy;
}

Transform& DefaultParent() {
    SceneManager& scenes = Engine::Current().Scenes();
    Scene* scene = scenes.GetActiveScene();
    return scene ? scene->Root() : scenes.CreateScene("Untitled").Root();
}

}  // namespace

GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
    CopyMap copies;
    std::vector<Component*> made;
    std::unique_ptr<GameObject> copy = CopyTree(original, copies, made);
    // Every reference that names an object of the original tree points at its copy; references outside stay.
    for (Component* component : made) {
        VisitRefFields(*component, [&](RefBase& ref) {
            if (auto it = copies.find(ref.GetObject()); it != copies.end()) ref.SetObject(it->second);
        });
    }
    Transform& target = parent ? *parent : DefaultParent();
    // Placed before it wakes, so Awake and OnEnable already see the final position.
    Transform& placed = copy->GetTransform();
    placed.SetLocalPosition(target.InverseTransformPoint(position));
    placed.SetLocalRotation(glm::inverse(target.GetRotation()) * rotation);
    return target.AdoptChild(std::move(copy));
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    const Transform& from = original.GetTransform();
    return Instantiate(original, from.GetPosition(), from.GetRotation(), parent);
}

}  // namespace citadel
