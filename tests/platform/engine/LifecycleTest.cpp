/*
 * Exercises the engine's object life through a real Engine driven frame by frame: waking,
 * enabling, updating, destroying, copying, renewing, and the transforms and component lookups that
 * go with them. Recorder components append their callbacks to one shared list, and the tests
 * compare that list with the exact order they expect. The other tests hold Refs or components and
 * check what they reach after a copy, a renewal or a destruction. The fixture empties the list and
 * creates a scene before each test, so a test begins with no calls left from the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

// Lives at namespace scope, so it outlasts a single test and is shared by all Recorders. The order
// of entries across several objects can be compared because they all write here.
std::vector<std::string> calls;

class Recorder : public Component {
    CITADEL_COMPONENT(Recorder)
public:
    // Read at the moment of each callback, not fixed at creation. A tag assigned after
    // AddComponent on an active object comes too late for Awake and OnEnable, which are then
    // logged as "r.Awake" and "r.OnEnable".
    std::string tag = "r";
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void FixedUpdate() override { calls.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class Base : public Component {
    CITADEL_COMPONENT(Base)
};
// Adds nothing to Base but its own type, so a lookup by Base can be checked on an object that
// holds just a Derived.
class Derived : public Base {
    CITADEL_COMPONENT(Derived)
};
// An interface on the side, as pointer handlers are: reaching it moves the pointer off the component's address.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Greet() const = 0;
};
class Greeting : public Component, public Greeter {
    CITADEL_COMPONENT(Greeting)
public:
    int Greet() const override { return 42; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        engine.Scenes().CreateScene("Test");
        // The tests run frames of the same 1/60 second, so each frame holds exactly one
        // FixedUpdate. With a different step the expected lists would hold none or several.
        Time::SetFixedDeltaTime(1.0f / 60.0f);
    }
    Engine engine;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeAnyUpdate) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Recorder>();
    // Awake and OnEnable have run by the time AddComponent returns, while Start waits for the next
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    engine.Frame(1.0f / 60.0f);
    // Start comes even before the first FixedUpdate, not just before Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    calls.clear();
    engine.Frame(1.0f / 60.0f);
    // The second frame has no Start: it runs once in a component's life.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesWholeTreeAndReactivationDoesNotAwakeAgain) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    // The tags arrive after Awake and OnEnable were logged under "r"; the clear below drops those
    // entries along with the first frame's.
    parent.AddComponent<Recorder>().tag = "p";
    child.AddComponent<Recorder>().tag = "c";
    engine.Frame(1.0f / 60.0f);
    calls.clear();

    parent.SetActive(false);
    // The callbacks run inside SetActive, parent before child, without waiting for a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // IsActive takes the parents into account, while IsActiveSelf reports the object's own flag,
    // which the parent's change leaves alone. That flag is how the child knows to come back with
    // its parent.
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(child.IsActiveSelf());
    calls.clear();
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
    GameObject& object = GameObject::Create("A");
    // Switched off first, because adding to an active object would run OnEnable at once, before
    // SetEnabled(false) could be called.
    object.SetActive(false);
    Recorder& recorder = object.AddComponent<Recorder>();
    recorder.SetEnabled(false);
    object.SetActive(true);
    engine.Frame(1.0f / 60.0f);
    // Awake depends on the object being active, not on the component being enabled. Everything
    // else is held back, Start included.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
    calls.clear();
    recorder.SetEnabled(true);
    engine.Frame(1.0f / 60.0f);
    // Start was still owed from the time the component was disabled, so it comes in the first
    // frame after enabling, and Awake is not repeated.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyLandsAtFrameEndAndEmptiesRefs) {
    GameObject& object = GameObject::Create("A");
    Recorder& recorder = object.AddComponent<Recorder>();
    Ref<GameObject> objectRef(object);
    Ref<Recorder> recorderRef(recorder);
    engine.Frame(1.0f / 60.0f);
    calls.clear();

    Destroy(object);
    EXPECT_TRUE(objectRef);  // still there for the rest of the frame
    engine.Frame(1.0f / 60.0f);
    // The destroyed object still gets its full frame of updates; OnDisable and OnDestroy follow
    // after LateUpdate.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(objectRef.Get(), nullptr);

    // A new object reusing the freed slot must not revive the old handle.
    GameObject& reused = GameObject::Create("B");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<GameObject>(reused));
}

TEST_F(LifecycleTest, DestroyImmediateOfParentDisablesAllBeforeAnyOnDestroy) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    parent.AddComponent<Recorder>().tag = "p";
    child.AddComponent<Recorder>().tag = "c";
    calls.clear();
    DestroyImmediate(parent);
    // Disabling walks from parent to child, destruction from child to parent. A parent's OnDestroy
    // therefore runs after its children have had theirs, and no OnDestroy runs while part of the
    // tree is still enabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_EQ(engine.Scenes().GetActiveScene()->RootCount(), 0u);
}

// Holds one reference for each situation a copy or renewal must tell apart: an object in the same
// tree, an object outside it, and a component rather than an object.
class Pointer : public Component {
    CITADEL_COMPONENT(Pointer)
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Pointer> peer;
    int value = 0;
    // Hands each member to the visitor under a name. The copy and renewal tests depend on this
    // list: a member left out here would not be declared to the engine.
    void Fields(FieldVisitor& visitor) override {
        visitor.Field("inside", inside);
        visitor.Field("outside", outside);
        visitor.Field("peer", peer);
        visitor.Field("value", value);
    }
};

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopiedTree) {
    GameObject& outsider = GameObject::Create("Outsider");
    GameObject& original = GameObject::Create("Tower");
    GameObject& barrel = GameObject::Create("Barrel", &original.GetTransform());
    // The offset lies on the y axis, so the yaw given to the copy does not move it: (10, 0, 0)
    // plus (0, 1, 0) gives the expected (10, 1, 0).
    barrel.GetTransform().SetLocalPosition({0, 1, 0});
    Pointer& rootPointer = original.AddComponent<Pointer>();
    Pointer& barrelPointer = barrel.AddComponent<Pointer>();
    rootPointer.inside = &barrel;
    rootPointer.outside = &outsider;
    rootPointer.peer = &barrelPointer;
    rootPointer.value = 7;

    GameObject& copy = Instantiate(original, {10, 0, 0}, EulerDegrees(0, 90, 0));
    auto* copied = copy.GetComponent<Pointer>();
    ASSERT_NE(copied, nullptr);
    Transform* copiedBarrel = copy.GetTransform().Find("Barrel");
    ASSERT_NE(copiedBarrel, nullptr);
    // References to members of the tree now lead to their counterparts in the copy, for objects
    // and components alike.
    EXPECT_EQ(copied->inside.Get(), &copiedBarrel->GetGameObject());
    EXPECT_EQ(copied->peer.Get(), copiedBarrel->GetGameObject().GetComponent<Pointer>());
    // The outsider was not copied, so the copy shares it with the original.
    EXPECT_EQ(copied->outside.Get(), &outsider);
    EXPECT_EQ(copied->value, 7);
    EXPECT_NEAR(glm::distance(copiedBarrel->GetPosition(), glm::vec3(10, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(rootPointer.inside.Get(), &barrel);  // the original is untouched
}

TEST_F(LifecycleTest, RenewEndsEveryHandleOfTheTreeButCarriesItsDeclaredReferences) {
    GameObject& outsider = GameObject::Create("Outsider");
    GameObject& root = GameObject::Create("Creep");
    GameObject& model = GameObject::Create("Model", &root.GetTransform());
    model.SetActive(false);  // inactive members begin a new life too
    Pointer& rootPointer = root.AddComponent<Pointer>();
    Pointer& modelPointer = model.AddComponent<Pointer>();
    rootPointer.inside = &model;
    rootPointer.outside = &outsider;
    rootPointer.peer = &modelPointer;
    modelPointer.peer = &rootPointer;
    Pointer& watcher = outsider.AddComponent<Pointer>();  // aims at the tree from outside
    watcher.inside = &root;
    watcher.peer = &modelPointer;
    // Kept as the untyped RefBase so that handles to objects and to components fit in one list.
    // They are taken before Renew and must all be empty after it.
    const std::vector<RefBase> taken = {Ref<GameObject>(&root), Ref<GameObject>(&model), Ref<Pointer>(&rootPointer),
                                        Ref<Pointer>(&modelPointer)};

    // Renew leaves the objects and components where they are, so the C++ references above stay
    // usable; what ends is the validity of the handles given out earlier.
    root.Renew();
    for (const RefBase& handle : taken) EXPECT_EQ(handle.GetObject(), nullptr);
    // The watcher sits outside the renewed tree, so its references are treated like any other old
    // handle and go empty.
    EXPECT_FALSE(watcher.inside);
    EXPECT_FALSE(watcher.peer);
    // References declared by members of the tree are carried over, whether they point down to a
    // child, up to the root or out to the outsider.
    EXPECT_EQ(rootPointer.inside.Get(), &model);
    EXPECT_EQ(rootPointer.peer.Get(), &modelPointer);
    EXPECT_EQ(modelPointer.peer.Get(), &rootPointer);
    EXPECT_EQ(rootPointer.outside.Get(), &outsider);
    EXPECT_EQ(Ref<GameObject>(&root).Get(), &root);  // handles of the new life reach it
}

#ifndef NDEBUG
// Built just where asserts are compiled in, since the death it expects comes from one.
// EXPECT_DEATH runs the statement in a child process, so the test itself goes on afterwards.
TEST_F(LifecycleTest, ReachingThroughAnEmptyHandleAsserts) {
    Ref<GameObject> gone = &GameObject::Create("Gone");
    DestroyImmediate(*gone.Get());
    EXPECT_DEATH((void)gone->name, "Ref used while empty");
    // A handle that never pointed at anything fails in the same way as one whose object is gone.
    EXPECT_DEATH((void)*Ref<GameObject>(), "Ref used while empty");
}
#endif

TEST_F(LifecycleTest, TransformWorldValuesFollowParent) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetRotation(EulerDegrees(0, 90, 0));
    // Turned by the parent, (0, 0, 1) becomes (1, 0, 0), and the parent's position (5, 0, 0)
    // brings it to (6, 0, 0) in the world.
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z into +x.
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), glm::vec3(6, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(parent.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

    // Passing true keeps the world position, so the local values are the ones that change.
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), glm::vec3(6, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(child.GetTransform().GetParent(), nullptr);

    // Seen from (6, 0, 0) the target lies at (0, 0, -4), which normalises to a forward of (0, 0,
    // -1).
    child.GetTransform().LookAt({6, 0, -4});
    EXPECT_NEAR(glm::distance(child.GetTransform().Forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(LifecycleTest, ComponentsAreFoundAsTheirClassesBasesAndInterfaces) {
    GameObject& plain = GameObject::Create("Plain");
    Base& base = plain.AddComponent<Base>();
    GameObject& special = GameObject::Create("Special");
    Derived& derived = special.AddComponent<Derived>();
    Greeting& greeting = special.AddComponent<Greeting>();
    // Twice each, so that the second answer comes from what the first one learned.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(special.GetComponent<Base>(), &derived);
        EXPECT_EQ(special.GetComponent<Derived>(), &derived);
        EXPECT_EQ(plain.GetComponent<Base>(), &base);
        EXPECT_EQ(plain.GetComponent<Derived>(), nullptr);
        Greeter* greeter = special.GetComponent<Greeter>();
        // The cast yields the address of the Greeter part inside Greeting, and the lookup must
        // return that same adjusted pointer. ASSERT is used because the next line calls through
        // it.
        ASSERT_EQ(greeter, static_cast<Greeter*>(&greeting));
        EXPECT_EQ(greeter->Greet(), 42);
        EXPECT_EQ(plain.GetComponent<Greeter>(), nullptr);
        EXPECT_EQ(special.GetComponents<Base>(), std::vector<Base*>{&derived});
    }
}

TEST_F(LifecycleTest, WorldValuesReadBeforeAMoveFollowTheMove) {
    GameObject& grandparent = GameObject::Create("Grandparent");
    GameObject& parent = GameObject::Create("Parent", &grandparent.GetTransform());
    GameObject& child = GameObject::Create("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // This read comes before the moves on purpose: if a world value is kept from it, the reads
    // below show whether it was renewed. The changes are made one and two levels above the child.
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    grandparent.GetTransform().SetPosition({5, 0, 0});
    grandparent.GetTransform().SetLocalScale({2, 2, 2});
    // The grandparent's scale doubles the child's offset to (0, 0, 2) before its position adds (5,
    // 0, 0).
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), glm::vec3(5, 0, 2)), 0.0f, 1e-5f);
    parent.GetTransform().SetLocalRotation(EulerDegrees(0, 90, 0));
    // The parent's yaw turns the offset into (1, 0, 0), which is doubled to (2, 0, 0) and moved by
    // 5 to reach x = 7.
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), glm::vec3(7, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(child.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

    child.GetTransform().SetParent(nullptr, false);  // keeps the local values, so the world ones change
    EXPECT_NEAR(glm::distance(child.GetTransform().GetPosition(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    // With no parent left, the doubling and the yaw are gone: (0, 0, 1) plus the child's own (0,
    // 0, 1) gives (0, 0, 2).
    EXPECT_NEAR(glm::distance(child.GetTransform().TransformPoint({0, 0, 1}), glm::vec3(0, 0, 2)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace citadel
