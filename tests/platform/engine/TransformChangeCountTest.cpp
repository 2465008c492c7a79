#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// Readers keep matrices for as long as no transform they depend on reports a change, so every way of changing a
// transform must report one, on that object alone.
TEST(TransformChangeCount, EveryChangeIsCountedOnTheObjectThatChangedAlone) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject& parent = GameObject::Create("Parent");
    GameObject& other = GameObject::Create("Other");
    GameObject& object = GameObject::Create("Object", &parent.GetTransform());
    Transform& transform = object.GetTransform();
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"local position",
         [&] {
             transform.SetLocalPosition({1, 2, 3});
         }},
        {"local rotation", [&] { transform.SetLocalRotation(EulerDegrees(0, 30, 0)); }},
        {"local scale",
         [&] {
             transform.SetLocalScale({2, 2, 2});
         }},
        {"position",
         [&] {
             transform.SetPosition({4, 5, 6});
         }},
        {"rotation", [&] { transform.SetRotation(EulerDegrees(10, 0, 0)); }},
        {"position and rotation",
         [&] {
             transform.SetPositionAndRotation({0, 1, 0}, EulerDegrees(0, 0, 5));
         }},
        {"look",
         [&] {
             transform.LookAt({9, 0, 9});
         }},
        {"new parent, local values kept", [&] { transform.SetParent(&other.GetTransform(), false); }},
        {"new parent, world values kept", [&] { transform.SetParent(&parent.GetTransform(), true); }},
        {"again before any read",
         [&] {
             transform.SetLocalPosition({7, 7, 7});
         }},
    };
    for (const auto& [name, change] : changes) {
        const uint64_t before = Transform::ChangeCount();
        const uint64_t parentBefore = Transform::LastChange(parent.Slot());
        const uint64_t otherBefore = Transform::LastChange(other.Slot());
        change();
        EXPECT_GT(Transform::ChangeCount(), before) << name;
        EXPECT_GT(Transform::LastChange(object.Slot()), before) << name;
        EXPECT_EQ(Transform::LastChange(parent.Slot()), parentBefore) << name;
        EXPECT_EQ(Transform::LastChange(other.Slot()), otherBefore) << name;
    }
}

// The sum of the local positions from `transform` up: its world position while the tree holds translations only.
glm::vec3 SummedPosition(const Transform& transform) {
    glm::vec3 sum(0.0f);
    for (const Transform* at = &transform; at; at = at->GetParent()) sum += at->GetLocalPosition();
    return sum;
}

// A change marks the transforms below it only as far as it finds them up to date, so a reader of a deep object must
// learn of every move above it, whatever was read in between and wherever the object was moved to.
TEST(TransformChangeCount, AMoveAboveIsRecordedOnADeepObjectWhateverWasReadBetween) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject& root = GameObject::Create("Root");
    Transform* at = &root.GetTransform();
    std::vector<Transform*> levels;
    for (int level = 0; level < 10; ++level) {
        at = &GameObject::Create("Level", at).GetTransform();
        levels.push_back(at);
    }
    Transform& leaf = *levels.back();
    Transform& sibling = GameObject::Create("Sibling", levels[4]).GetTransform();
    Transform& other = GameObject::Create("Other").GetTransform();
    auto nudge = [](Transform& moved) { moved.SetLocalPosition(moved.GetLocalPosition() + glm::vec3(1, 0, 0)); };
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"the root moves", [&] { nudge(root.GetTransform()); }},
        {"the root moves again after only it was read",
         [&] {
             nudge(root.GetTransform());
             root.GetTransform().GetPosition();
             nudge(root.GetTransform());
         }},
        {"a middle level moves after a sibling below it was read",
         [&] {
             nudge(*levels[4]);
             sibling.GetPosition();
             nudge(*levels[2]);
         }},
        {"the branch moves under a parent that moved and was read",
         [&] {
             nudge(other);
             other.GetPosition();
             levels[6]->SetParent(&other, false);
         }},
        {"the new parent moves after only it was read",
         [&] {
             other.GetPosition();
             nudge(other);
         }},
        {"the branch goes back under its old parent, which moved before",
         [&] {
             nudge(*levels[5]);
             levels[6]->SetParent(levels[5], false);
         }},
    };
    for (const auto& [name, change] : changes) {
        const glm::vec3 before = leaf.GetPosition();
        const uint64_t readAt = Transform::ChangeCount();
        change();
        EXPECT_GT(Transform::LastChange(leaf.GetGameObject().Slot()), readAt) << name;
        EXPECT_EQ(leaf.GetPosition(), SummedPosition(leaf)) << name;
        EXPECT_NE(leaf.GetPosition(), before) << name;
    }
}

}  // namespace
}  // namespace citadel
