#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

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

// A watched object's changes are counted, and so are its ancestors', however deep it sits, only while it is
// watched: the counts follow watchers added, removed, and moved with their subtree.
TEST_F(TransformTest, ChangesAboveAWatcherAreCountedWhereverItsBranchMoves) {
    GameObject& root = GameObject::Create("Root");
    GameObject& part = GameObject::Create("Part", &root.GetTransform());
    GameObject& bare = GameObject::Create("Bare", &part.GetTransform());
    GameObject& deep = GameObject::Create("Deep", &part.GetTransform());
    deep.GetTransform().AddWatchers(1);
    auto counted = [start = Transform::WatchedChanges()] { return Transform::WatchedChanges() - start; };

    struct Move {
        const char* what;
        Transform* moved;
        uint64_t counted;  // total so far
    };
    // The object was never read: a change is counted whether or not its values were computed since the last.
    const Move moves[] = {
        {"the root", &root.GetTransform(), 1},
        {"the root again before any read", &root.GetTransform(), 2},
        {"a part above", &part.GetTransform(), 3},
        {"the watched object itself", &deep.GetTransform(), 4},
        {"a watcher-free sibling", &bare.GetTransform(), 4},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.moved->SetLocalPosition(move.moved->GetLocalPosition() + glm::vec3(1, 0, 0));
        EXPECT_EQ(counted(), move.counted);
    }
    ExpectAt(deep.GetTransform(), {4, 0, 0});

    // Moved to another root, the branch is counted with that root and no longer with the old one.
    GameObject& other = GameObject::Create("Other");
    deep.GetTransform().SetParent(&other.GetTransform());
    const uint64_t reparented = counted();
    root.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(counted(), reparented);
    other.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(counted(), reparented + 1);

    // Unwatched, nothing is counted; watched again, as before.
    deep.GetTransform().AddWatchers(-1);
    other.GetTransform().SetPosition({6, 0, 0});
    EXPECT_EQ(counted(), reparented + 1);
    deep.GetTransform().AddWatchers(1);
    other.GetTransform().SetPosition({7, 0, 0});
    EXPECT_EQ(counted(), reparented + 2);
}

// The version tells a reader whether the world values changed since it last looked, whichever level moved.
TEST_F(TransformTest, TheWorldVersionChangesWithAMoveHereOrAboveOnly) {
    GameObject& root = GameObject::Create("Root");
    GameObject& leaf = GameObject::Create("Leaf", &root.GetTransform());
    GameObject& sibling = GameObject::Create("Sibling", &root.GetTransform());
    uint64_t seen = leaf.GetTransform().WorldVersion();
    EXPECT_EQ(leaf.GetTransform().WorldVersion(), seen);
    sibling.GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf.GetTransform().WorldVersion(), seen);
    for (Transform* moved : {&root.GetTransform(), &leaf.GetTransform()}) {
        SCOPED_TRACE(moved->GetGameObject().name);
        moved->SetLocalRotation(moved->GetLocalRotation() * EulerDegrees(0, 10, 0));
        const uint64_t now = leaf.GetTransform().WorldVersion();
        EXPECT_NE(now, seen);
        seen = now;
    }
}

}  // namespace
}  // namespace citadel
