/*
 * Runs ObjectPoolManager in an engine with one empty scene and follows game objects from template
 * to pooled copy and back. New opens or tops up a template's pool, Spawn takes a parked copy or
 * makes one, and Unspawn parks it again, at once or after a delay. The tests look at both sides:
 * the pool's activeList and inactiveList, and the object's own state and parent. The fixture
 * starts without a manager, so the first call that needs one creates it. Destroys land at the end
 * of a frame, so a frame runs before a destroyed object is checked.
 */
#include "battle/core/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Looked up as text in the captured log, so these must change together with the manager's wording.
constexpr char kObjUnspecified[] = "NullReferenceException: obj unspecified";
constexpr char kCreepWarning[] = "ObjectPoolManager: trying to spawn uninitiated object (Creep), creating new pool";

// Stands in for a creep's waiting behaviour: counts frames while its routine runs.
class Ticker : public Component {
    CITADEL_COMPONENT(Ticker)
public:
    int ticks = 0;
    // Has no end of its own: ticks grows until something stops the routine. Without the wait the
    // loop would never hand control back to the engine.
    Routine Tick() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

// Counts instead of merely searching, so a copy listed twice shows up as 2.
int Occurrences(const std::vector<Ref<GameObject>>& list, const GameObject& obj) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& entry) { return entry == &obj; }));
}

class ObjectPoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &engine.Scenes().CreateScene("Battle");
        Time::SetFixedDeltaTime(kFrame);
        creep = &library->GetTransform().AdoptChild(std::make_unique<GameObject>("Creep"));
        creep->AddComponent<Ticker>();
    }

    // Needs an existing manager and a valid id: the cast turns -1 into a huge index, which at()
    // rejects. The reference points into poolList, so it must not be used after ClearAll.
    static Pool& PoolAt(int id) { return ObjectPoolManager::instance->poolList.at(static_cast<size_t>(id)); }
    // Both conditions matter: a copy may be switched off yet left in the scene, or moved under the
    // manager with its own flag still on.
    static bool IsParked(const GameObject& obj) {
        return !obj.IsActiveSelf() && obj.GetTransform().GetParent() == &ObjectPoolManager::GetOPMTransform();
    }

    // Declared first so that it is destroyed last, after the templates in library and the log
    // capture.
    Engine engine;
    Scene* scene = nullptr;
    // Templates live outside every scene, as loaded content does.
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject* creep = nullptr;
    LogCapture log;
};

TEST_F(ObjectPoolManagerTest, SpawnOfUnknownTemplateWarnsOnceAndOpensPoolOfTwo) {
    const glm::vec3 pos{3, 0, 4};
    const glm::quat rot = EulerDegrees(0, 90, 0);
    GameObject* first = ObjectPoolManager::Spawn(creep, pos, rot);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(log.Count(kCreepWarning), 1u);
    ASSERT_EQ(ObjectPoolManager::GetPoolID(creep), 0);
    Pool& pool = PoolAt(0);
    ASSERT_EQ(pool.activeList.size(), 1u);
    ASSERT_EQ(pool.inactiveList.size(), 1u);
    EXPECT_EQ(pool.activeList[0].Get(), first);
    EXPECT_NE(first, creep);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(first->GetScene(), scene);
    EXPECT_NEAR(glm::distance(first->GetTransform().GetPosition(), pos), 0.0f, 1e-5f);
    // A turn of 90 degrees about y must leave the copy facing +x, which shows that the rotation
    // was applied.
    EXPECT_NEAR(glm::distance(first->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    GameObject* parked = pool.inactiveList[0].Get();
    EXPECT_TRUE(IsParked(*parked));

    // The pool exists now: no more warnings; the parked copy is reused before a new one is made.
    GameObject* second = ObjectPoolManager::Spawn(creep, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(second, parked);
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(second->GetTransform().GetParent(), nullptr);
    // The spare is used up, so this call makes a third copy and the pool grows from 2 to 3.
    GameObject* third = ObjectPoolManager::Spawn(creep, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(pool.activeList.size(), 3u);
    EXPECT_TRUE(pool.inactiveList.empty());
    EXPECT_EQ(log.Count(kCreepWarning), 1u);
}

TEST_F(ObjectPoolManagerTest, MissingObjectIsReportedByEveryEntryPoint) {
    // Typed nulls choose the overload; a bare nullptr would fit both the GameObject and the
    // Transform form.
    GameObject* none = nullptr;
    Transform* noTransform = nullptr;
    EXPECT_EQ(ObjectPoolManager::Spawn(none, {1, 2, 3}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(ObjectPoolManager::Spawn(none, 2.0f), nullptr);
    EXPECT_EQ(ObjectPoolManager::Spawn(noTransform, {1, 2, 3}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(ObjectPoolManager::Spawn(noTransform), nullptr);
    ObjectPoolManager::Unspawn(none);
    ObjectPoolManager::Unspawn(noTransform, 1.0f);
    EXPECT_EQ(ObjectPoolManager::New(none, 3), -1);
    // Four spawns, two returns and one New: one report for each of the seven calls.
    EXPECT_EQ(log.Count(kObjUnspecified), 7u);
    EXPECT_EQ(ObjectPoolManager::GetPoolID(none), -1);
    // Runs past the 1.0 s delay given to Unspawn above.
    engine.RunFor(1.5, kFrame);  // nothing scheduled to trip over
    ASSERT_TRUE(ObjectPoolManager::instance);
    // The refused calls left a manager behind, but no pool.
    EXPECT_TRUE(ObjectPoolManager::instance->poolList.empty());
}

TEST_F(ObjectPoolManagerTest, TransformFormsActOnTheirObjects) {
    Transform& creepTransform = creep->GetTransform();
    EXPECT_EQ(ObjectPoolManager::New(&creepTransform, 2), 0);
    EXPECT_EQ(ObjectPoolManager::GetPoolID(&creepTransform), 0);
    Transform* spawned = ObjectPoolManager::Spawn(&creepTransform, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(PoolAt(0).activeList[0].Get(), &spawned->GetGameObject());
    EXPECT_NEAR(glm::distance(spawned->GetPosition(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    ObjectPoolManager::Unspawn(spawned);
    EXPECT_TRUE(IsParked(spawned->GetGameObject()));
    // New opened the pool before the first spawn, so there was nothing to warn about.
    EXPECT_EQ(log.Count(kCreepWarning), 0u);
}

TEST_F(ObjectPoolManagerTest, ActiveDurationReturnsAfterGameTimeOnly) {
    creep->GetTransform().SetPosition({7, 0, 2});
    // The pool owns its instances for the whole scene: a pointer names the object across its lives.
    GameObject* spawned = ObjectPoolManager::Spawn(creep, 1.5f);
    ASSERT_TRUE(spawned);
    Ref<GameObject> untimed = ObjectPoolManager::Spawn(creep, 0.0f);  // only a positive duration returns
    // Without a position, the copy appears where its template stands.
    EXPECT_NEAR(glm::distance(spawned->GetTransform().GetPosition(), glm::vec3(7, 0, 2)), 0.0f, 1e-5f);
    Pool& pool = PoolAt(0);

    // The 1.5 s count in scaled time: 3 s at scale 0 add nothing, 1.4 s leave the copy in play,
    // and 0.2 s more make 1.6 s and end its use.
    Time::SetTimeScale(0.0f);
    engine.RunFor(3.0, kFrame);  // three seconds of real time while paused
    EXPECT_TRUE(spawned->IsActive());
    Time::SetTimeScale(1.0f);
    engine.RunFor(1.4, kFrame);
    EXPECT_TRUE(spawned->IsActive());
    EXPECT_EQ(Occurrences(pool.activeList, *spawned), 1);

    engine.RunFor(0.2, kFrame);
    EXPECT_TRUE(IsParked(*spawned));
    EXPECT_EQ(Occurrences(pool.inactiveList, *spawned), 1);
    // The untimed copy is the one that remains.
    EXPECT_EQ(pool.activeList.size(), 1u);
    EXPECT_TRUE(untimed->IsActive());
}

// A returned object's next use is a new life: what was asked of the last one no longer reaches it.
TEST_F(ObjectPoolManagerTest, DelayedReturnOfAnEarlierUseDoesNothing) {
    // With a pool of one, the next spawn hands out the same object, so a leftover return would hit
    // it.
    ObjectPoolManager::New(creep, 1);
    GameObject* spawned = ObjectPoolManager::Spawn(creep, 1.0f);
    ObjectPoolManager::Unspawn(spawned, 0.5f);
    ObjectPoolManager::Unspawn(spawned);
    // The only parked instance: the next spawn is a new use of the same object.
    ASSERT_EQ(ObjectPoolManager::Spawn(creep), spawned);
    // Both delayed returns from the first use, due at 0.5 s and 1.0 s, fall in this stretch, and
    // neither may park the object in its new use.
    engine.RunFor(1.1, kFrame);
    EXPECT_TRUE(spawned->IsActive());
    EXPECT_EQ(Occurrences(PoolAt(0).activeList, *spawned), 1);
    // A return asked in this use still lands.
    ObjectPoolManager::Unspawn(spawned, 0.5f);
    engine.RunFor(0.6, kFrame);
    EXPECT_TRUE(IsParked(*spawned));
}

TEST_F(ObjectPoolManagerTest, ReturningEndsTheUseButThePoolKeepsItsInstance) {
    ObjectPoolManager::New(creep, 1);
    GameObject* spawned = ObjectPoolManager::Spawn(creep);
    ASSERT_NE(spawned, nullptr);
    // These Refs follow one use of the object, not its memory: they go empty on return and stay
    // empty when the same object is spawned again, while the raw pointer keeps naming it.
    const Ref<GameObject> object = spawned;
    const Ref<Ticker> component = spawned->GetComponent<Ticker>();
    ObjectPoolManager::Unspawn(spawned);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_TRUE(Ref<GameObject>(creep));  // the template lives on
    ASSERT_EQ(Occurrences(PoolAt(0).inactiveList, *spawned), 1);
    GameObject* again = ObjectPoolManager::Spawn(creep);
    ASSERT_EQ(again, spawned);  // the only instance
    EXPECT_FALSE(object);
    EXPECT_EQ(Occurrences(PoolAt(0).activeList, *spawned), 1);
    ObjectPoolManager::Unspawn(again);
    EXPECT_EQ(Occurrences(PoolAt(0).inactiveList, *spawned), 1);
}

TEST_F(ObjectPoolManagerTest, ReturningTwiceParksOnce) {
    GameObject* spawned = ObjectPoolManager::Spawn(creep);
    ObjectPoolManager::Unspawn(spawned);
    // The copy is already parked, so the lists must stay as they are; a second entry would let two
    // spawns hand out one object.
    ObjectPoolManager::Unspawn(spawned);
    Pool& pool = PoolAt(0);
    EXPECT_TRUE(pool.activeList.empty());
    EXPECT_EQ(pool.inactiveList.size(), 2u);
    EXPECT_EQ(Occurrences(pool.inactiveList, *spawned), 1);
    EXPECT_TRUE(IsParked(*spawned));
    engine.Frame(kFrame);
    EXPECT_TRUE(Ref<GameObject>(spawned));  // a known object is never destroyed by a second return
    // Parked instances are reused in the order they were parked.
    GameObject* earlier = pool.inactiveList[0].Get();
    EXPECT_NE(earlier, spawned);
    // The spare was parked when the pool opened and the returned copy after it, so the front of
    // the list goes out first.
    EXPECT_EQ(ObjectPoolManager::Spawn(creep), earlier);
}

TEST_F(ObjectPoolManagerTest, ReturningAnObjectNoPoolKnowsDestroysIt) {
    // The first round runs before a manager exists, the second beside a pool that does not hold
    // the stray.
    for (bool withPool : {false, true}) {
        SCOPED_TRACE(withPool ? "pools exist" : "no manager yet");
        if (withPool) ObjectPoolManager::New(creep, 2);
        Ref<GameObject> stray = GameObject::Create("Stray");
        ObjectPoolManager::Unspawn(stray.Get());
        EXPECT_TRUE(stray);  // destroys land at the end of the frame
        engine.Frame(kFrame);
        EXPECT_FALSE(stray);
    }
    // Still the 2 copies New made: the stray was not taken in.
    EXPECT_EQ(PoolAt(0).TotalCount(), 2);
}

// One row fills a pool, sets its cap, spawns some copies and fills again, so the cap is tested on
// the second fill.
struct FillCase {
    const char* name;
    int cap;
    int firstFill;
    int spawnedBetween;
    int secondFill;
    int expectedTotal;
};
// The count given to New is a target for the whole pool, active copies included, not a number to
// add. With 2 made and 2 spawned, asking for 3 makes one more: 2 in play and 1 parked. A count
// above the cap is not trimmed to it: 5 with a cap of 4 makes nothing.
const FillCase fillCases[] = {
    {"1200 is above the default cap: nothing", 1000, 0, 0, 1200, 0},
    {"5 on a pool of 7: nothing", 1000, 7, 0, 5, 7},
    {"tops up the missing ones", 1000, 3, 0, 5, 5},
    {"instances in play count", 1000, 2, 2, 3, 3},
    {"count equal to the cap is filled", 4, 0, 0, 4, 4},
    {"count just above the cap: nothing", 4, 0, 0, 5, 0},
};

TEST_F(ObjectPoolManagerTest, NewFillsUpToCountWithinCap) {
    for (const FillCase& c : fillCases) {
        SCOPED_TRACE(c.name);
        // Dropping the pools lets ids start at 0 again for each row. In the first round there is
        // no manager yet, and ClearAll has to cope with that.
        ObjectPoolManager::ClearAll();
        // A first fill of 0 still opens a pool, which the row needs in order to set its cap.
        const int id = ObjectPoolManager::New(creep, c.firstFill);
        ASSERT_EQ(id, 0);
        Pool& pool = PoolAt(id);
        pool.cap = c.cap;
        for (int i = 0; i < c.spawnedBetween; ++i) ObjectPoolManager::Spawn(creep);
        EXPECT_EQ(ObjectPoolManager::New(creep, c.secondFill), id);
        EXPECT_EQ(pool.TotalCount(), c.expectedTotal);
        EXPECT_EQ(static_cast<int>(pool.activeList.size()), c.spawnedBetween);
        for (const Ref<GameObject>& parked : pool.inactiveList) EXPECT_TRUE(IsParked(*parked));
    }
}

TEST_F(ObjectPoolManagerTest, PoolIdsFollowOrderOfCreation) {
    GameObject& bullet = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Bullet"));
    EXPECT_EQ(ObjectPoolManager::New(creep), 0);
    EXPECT_EQ(ObjectPoolManager::New(&bullet, 3), 1);
    // A known template keeps its id, and its pool is topped up.
    EXPECT_EQ(ObjectPoolManager::New(creep, 2), 0);
    EXPECT_EQ(ObjectPoolManager::GetPoolID(&bullet), 1);
    // An instance is not a template: it has no pool of its own.
    GameObject* instance = ObjectPoolManager::Spawn(&bullet);
    EXPECT_EQ(ObjectPoolManager::GetPoolID(instance), -1);
    EXPECT_EQ(PoolAt(0).TotalCount(), 2);
    // Spawning moved one of the 3 from parked to active, so the total is unchanged.
    EXPECT_EQ(PoolAt(1).TotalCount(), 3);
}

TEST_F(ObjectPoolManagerTest, ClearAllDestroysActiveAndParkedAndForgetsPools) {
    GameObject& bullet = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Bullet"));
    ObjectPoolManager::New(&bullet, 2);
    Ref<GameObject> playing = ObjectPoolManager::Spawn(creep);
    // The bullet opened pool 0, so the creep's spawn opened pool 1, with one copy in play and this
    // one parked.
    Ref<GameObject> parked = PoolAt(1).inactiveList[0];
    Ref<GameObject> bulletInPlay = ObjectPoolManager::Spawn(&bullet);

    ObjectPoolManager::ClearAll();
    // The pools are forgotten at once, before the frame that destroys their objects.
    EXPECT_TRUE(ObjectPoolManager::instance->poolList.empty());
    EXPECT_EQ(ObjectPoolManager::GetPoolID(creep), -1);
    engine.Frame(kFrame);
    EXPECT_FALSE(playing);
    EXPECT_FALSE(parked);
    EXPECT_FALSE(bulletInPlay);
    EXPECT_TRUE(Ref<GameObject>(creep));  // templates are not the pool's to destroy
    EXPECT_EQ(ObjectPoolManager::GetOPMTransform().ChildCount(), 0u);

    // Drops the warning from the first spawn, so the count of 1 below proves that the creep is
    // unknown again.
    log.Clear();
    ASSERT_NE(ObjectPoolManager::Spawn(creep), nullptr);
    EXPECT_EQ(log.Count(kCreepWarning), 1u);
}

TEST_F(ObjectPoolManagerTest, ParkingStopsTheInstancesRoutines) {
    ObjectPoolManager::New(creep, 1);
    GameObject* spawned = ObjectPoolManager::Spawn(creep);
    Ticker& ticker = *spawned->GetComponent<Ticker>();
    ticker.StartRoutine(ticker.Tick());
    engine.RunFor(0.1, kFrame);
    // 0.1 s is about 6 frames, enough for the routine to tick more than once before it is stopped.
    const int running = ticker.ticks;
    EXPECT_GT(running, 1);

    ObjectPoolManager::Unspawn(spawned);
    engine.RunFor(0.1, kFrame);
    EXPECT_EQ(ticker.ticks, running);
    // Reused, the instance starts clean: the old routine does not come back with it.
    ObjectPoolManager::Spawn(creep);
    ASSERT_TRUE(spawned->IsActive());
    engine.RunFor(0.1, kFrame);
    // The count stands still in the new use too, so parking ended the routine rather than
    // suspending it.
    EXPECT_EQ(ticker.ticks, running);
}

TEST_F(ObjectPoolManagerTest, InitCreatesTheManagerOnlyWhenAbsent) {
    EXPECT_FALSE(ObjectPoolManager::instance);
    ObjectPoolManager::Init();
    ObjectPoolManager::Init();
    // Two Init calls, one root object.
    ASSERT_EQ(scene->RootCount(), 1u);
    GameObject& created = *scene->RootObjects()[0];
    EXPECT_EQ(created.name, "ObjectPoolManager");
    EXPECT_EQ(ObjectPoolManager::instance.Get(), created.GetComponent<ObjectPoolManager>());
    EXPECT_EQ(&ObjectPoolManager::GetOPMTransform(), &created.GetTransform());

    // A later manager does not take the place; once the holder is gone the place is free, never dangling.
    GameObject& other = GameObject::Create("Other");
    ObjectPoolManager& second = other.AddComponent<ObjectPoolManager>();
    EXPECT_NE(ObjectPoolManager::instance.Get(), &second);
    Destroy(created);
    engine.Frame(kFrame);
    // The second manager is still there but does not move up into the free place.
    EXPECT_FALSE(ObjectPoolManager::instance);
}

TEST_F(ObjectPoolManagerTest, ManagerPlacedInTheSceneIsUsedByInit) {
    GameObject& control = GameObject::Create("GameControl");
    ObjectPoolManager& placed = control.AddComponent<ObjectPoolManager>();
    // A manager takes the place as soon as it is added, without waiting for a frame, so Init finds
    // it and creates nothing.
    EXPECT_EQ(ObjectPoolManager::instance.Get(), &placed);
    ObjectPoolManager::Init();
    EXPECT_EQ(scene->RootCount(), 1u);
    ObjectPoolManager::New(creep, 2);
    // Copies are parked under the object that carries the manager, here the control.
    EXPECT_EQ(control.GetTransform().ChildCount(), 2u);
}

}  // namespace
}  // namespace citadel
