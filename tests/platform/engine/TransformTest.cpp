#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

// Counts the changes it hears.
class MoveListener : public Component {
    CITADEL_COMPONENT(MoveListener)
public:
    int heard = 0;
    void OnEnable() override { GetGameObject().AddTransformListener(*this); }
    void OnDisable() override { GetGameObject().RemoveTransformListener(*this); }
    void OnTransformChanged() override { ++heard; }
};

class TransformTest : public ::testing::Test {
protected:
    TransformTest() { engine.Scenes().CreateScene("Test"); }

    static void ExpectAt(const Transform& transform, glm::vec3 expected) {
        EXPECT_NEAR(glm::distance(transform.GetPosition(), expected), 0.0f, 1e-5f) << transform.GetGameObject().name;
    }

    Engine engine;
};

// A read of one level refreshes only what it needs; a read further down must still see every change above it,
// whichever level was read in between.
TEST_F(TransformTest, WorldValuesFollowChangesAboveWhateverWasReadBetween) {
    GameObject& root = GameObject::Create("Root");
    GameObject& middle = GameObject::Create("Middle", &root.GetTransform());
    GameObject& leaf = GameObject::Create("Leaf", &middle.GetTransform());
    GameObject& sibling = GameObject::Create("Sibling", &middle.GetTransform());
    leaf.GetTransform().SetLocalPosition({0, 0, 1});
    sibling.GetTransform().SetLocalPosition({0, 1, 0});
    ExpectAt(leaf.GetTransform(), {0, 0, 1});

    root.GetTransform().SetPosition({3, 0, 0});
    ExpectAt(middle.GetTransform(), {3, 0, 0});  // the middle is recomputed before the leaf is read
    ExpectAt(leaf.GetTransform(), {3, 0, 1});

    root.GetTransform().SetPosition({4, 0, 0});
    ExpectAt(sibling.GetTransform(), {4, 1, 0});  // a sibling's read refreshes the shared ancestors
    ExpectAt(leaf.GetTransform(), {4, 0, 1});

    middle.GetTransform().SetLocalScale({2, 2, 2});
    root.GetTransform().SetLocalRotation(EulerDegrees(0, 90, 0));
    ExpectAt(leaf.GetTransform(), {6, 0, 0});
    EXPECT_NEAR(glm::distance(leaf.GetTransform().GetWorldScale(), glm::vec3(2, 2, 2)), 0.0f, 1e-6f);

    // Moved under another parent, the leaf follows that one and no longer the old one.
    GameObject& other = GameObject::Create("Other");
    other.GetTransform().SetPosition({0, 0, -5});
    leaf.GetTransform().SetParent(&other.GetTransform(), false);
    ExpectAt(leaf.GetTransform(), {0, 0, -4});
    root.GetTransform().SetPosition({9, 9, 9});
    other.GetTransform().SetPosition({0, 0, -6});
    ExpectAt(leaf.GetTransform(), {0, 0, -5});
}

// A listener hears changes of its object and of every ancestor, however deep it sits, and only while it is one:
// the counts that spare listener-free branches the walk follow listeners added, removed, and moved with their
// subtree.
TEST_F(TransformTest, ListenersHearChangesAboveThemWhereverTheirBranchMoves) {
    GameObject& root = GameObject::Create("Root");
    GameObject& part = GameObject::Create("Part", &root.GetTransform());
    GameObject& bare = GameObject::Create("Bare", &part.GetTransform());
    GameObject& deep = GameObject::Create("Deep", &part.GetTransform());
    MoveListener& listener = deep.AddComponent<MoveListener>();

    struct Move {
        const char* what;
        Transform* moved;
        int heard;  // total so far
    };
    // The object was never read: a listener that joined since the values were last computed hears the first change.
    const Move moves[] = {
        {"the root", &root.GetTransform(), 1},
        {"the root again before any read", &root.GetTransform(), 2},
        {"a part above", &part.GetTransform(), 3},
        {"the listener's own object", &deep.GetTransform(), 4},
        {"a listener-free sibling", &bare.GetTransform(), 4},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.moved->SetLocalPosition(move.moved->GetLocalPosition() + glm::vec3(1, 0, 0));
        EXPECT_EQ(listener.heard, move.heard);
    }
    ExpectAt(deep.GetTransform(), {4, 0, 0});

    // Moved to another root, the branch hears that root and no longer the old one.
    GameObject& other = GameObject::Create("Other");
    deep.GetTransform().SetParent(&other.GetTransform());
    listener.heard = 0;
    root.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(listener.heard, 0);
    other.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(listener.heard, 1);

    // Switched off, the listener hears nothing; switched on again, it hears as before.
    listener.SetEnabled(false);
    other.GetTransform().SetPosition({6, 0, 0});
    EXPECT_EQ(listener.heard, 1);
    listener.SetEnabled(true);
    other.GetTransform().SetPosition({7, 0, 0});
    EXPECT_EQ(listener.heard, 2);
}

}  // namespace
}  // namespace citadel
