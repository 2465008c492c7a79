#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RefFields.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

// Each object and component of the original with its copy. A flat list sorted once the tree is copied: a battle
// fills its pools with hundreds of copies as it loads, and a hash map would cost an allocation per entry of each.
using CopyMap = std::vector<std::pair<const Object*, Object*>>;

bool ByOriginal(const CopyMap::value_type& entry, const Object* key) { return std::less<>()(entry.first, key); }

Object* CopyOf(const CopyMap& copies, const Object* original) {
    const auto found = std::lower_bound(copies.begin(), copies.end(), original, ByOriginal);
    return found != copies.end() && found->first == original ? found->second : nullptr;
}

std::unique_ptr<GameObject> CopyTree(const GameObject& original, CopyMap& copies, std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(original.name);
    copy->layer = original.layer;
    copy->SetActive(original.IsActiveSelf());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.GetLocalPosition());
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale());
    copies.emplace_back(&original, copy.get());
    for (const auto& component : original.Components()) {
        std::unique_ptr<Component> clone = component->Clone();
        copies.emplace_back(component.get(), clone.get());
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
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return ByOriginal(a, b.first); });
    // Every reference that names an object of the original tree points at its copy; references outside stay.
    for (Component* component : made) {
        VisitRefFields(*component, [&](RefBase& ref) {
            if (Object* inside = CopyOf(copies, ref.GetObject())) ref.SetObject(inside);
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
