#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace citadel
