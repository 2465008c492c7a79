/*
 * Routes spawn and return requests to one pool per template, held by the scene's manager. The
 * transform forms unwrap to the object and run the object forms. Spawning finds the pool by
 * template, opens one through New when there is none, and queues a delayed return if a duration is
 * given. Returning asks the pools in turn until one holds the object. New, delayed returns and
 * GetOPMTransform create the manager on demand; lookups, plain returns and ClearAll do without
 * one.
 */
#include "battle/core/ObjectPoolManager.h"

#include <spdlog/spdlog.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ObjectPoolManager);

namespace {

constexpr char kObjUnspecified[] = "NullReferenceException: obj unspecified";
constexpr char kUninitiatedObject[] = "ObjectPoolManager: trying to spawn uninitiated object ({}), creating new pool";

bool IsMissing(const GameObject* obj) {
    if (obj) return false;
    spdlog::error(kObjUnspecified);
    return true;
}

// Null stays null, so a missing transform meets the same check as a missing object.
GameObject* ObjectOf(Transform* transform) { return transform ? &transform->GetGameObject() : nullptr; }

Transform* TransformOf(GameObject* obj) { return obj ? &obj->GetTransform() : nullptr; }

}  // namespace

void ObjectPoolManager::Awake() { instance.Claim(*this); }

void ObjectPoolManager::OnDestroy() { instance.Clear(*this); }

void ObjectPoolManager::Init() {
    if (instance) return;
    // The component wakes as it is added to the active new object and claims `instance` there.
    GameObject::Create("ObjectPoolManager").AddComponent<ObjectPoolManager>();
}

GameObject* ObjectPoolManager::Spawn(GameObject* obj, glm::vec3 pos, glm::quat rot, float activeDuration) {
    if (IsMissing(obj)) return nullptr;
    int id = GetPoolID(obj);
    // Also negative when there is no manager yet; New creates it, so `instance` can be used below.
    if (id < 0) {
        spdlog::warn(kUninitiatedObject, obj->name);
        id = New(obj, 2);
    }
    GameObject* spawned = instance->poolList[static_cast<size_t>(id)].Spawn(pos, rot);
    // The default of -1, like 0, queues no return: the object plays until someone returns it.
    if (spawned && activeDuration > 0) Unspawn(spawned, activeDuration);
    return spawned;
}

GameObject* ObjectPoolManager::Spawn(GameObject* obj, float activeDuration) {
    if (IsMissing(obj)) return nullptr;
    const Transform& transform = obj->GetTransform();
    return Spawn(obj, transform.GetPosition(), transform.GetRotation(), activeDuration);
}

Transform* ObjectPoolManager::Spawn(Transform* obj, glm::vec3 pos, glm::quat rot, float activeDuration) {
    return TransformOf(Spawn(ObjectOf(obj), pos, rot, activeDuration));
}

Transform* ObjectPoolManager::Spawn(Transform* obj, float activeDuration) {
    return TransformOf(Spawn(ObjectOf(obj), activeDuration));
}

void ObjectPoolManager::Unspawn(GameObject* obj) {
    if (IsMissing(obj)) return;
    // Indexes, not iterators: parking runs the object's OnDisable, which may open another pool.
    if (ObjectPoolManager* manager = instance.Get())
        for (size_t i = 0; i < manager->poolList.size(); ++i)
            if (manager->poolList[i].Unspawn(*obj)) return;
    // Reached without a manager or when no pool holds the object. A parked one is still held, so
    // returning it twice does not destroy it.
    Destroy(*obj);
}

void ObjectPoolManager::Unspawn(Transform* obj) { Unspawn(ObjectOf(obj)); }

void ObjectPoolManager::Unspawn(GameObject* obj, float delay) {
    if (IsMissing(obj)) return;
    Init();
    instance->StartRoutine(instance->UnspawnAfter(Ref<GameObject>(obj), delay));
}

void ObjectPoolManager::Unspawn(Transform* obj, float delay) { Unspawn(ObjectOf(obj), delay); }

// Holds a handle, not a pointer, across the wait. With a delay of 5 s, an object returned after 2
// s and spawned again after 3 s has been renewed, so the handle is empty at 5 s and the new use
// plays on.
Routine ObjectPoolManager::UnspawnAfter(Ref<GameObject> obj, float delay) {
    co_await Seconds(delay);
    if (GameObject* target = obj.Get()) Unspawn(target);
}

int ObjectPoolManager::New(GameObject* obj, int count) {
    Init();
    if (IsMissing(obj)) return -1;
    int id = GetPoolID(obj);
    std::deque<Pool>& pools = instance->poolList;
    if (id < 0) {
        pools.emplace_back(*obj);
        // Taken before the pool is filled: copies that wake may open further pools, which land
        // behind this one.
        id = static_cast<int>(pools.size()) - 1;
    }
    pools[static_cast<size_t>(id)].MatchObjectCount(count);
    ReserveDelayedReturns();
    return id;
}

// An object in play waits for at most one delayed return of its use; room for every pooled object's is taken as
// the pools are filled, so that the list of waiting returns never grows in the battle.
void ObjectPoolManager::ReserveDelayedReturns() {
    // Pools holding 2 and 10 instances ask for room for 12 routines.
    size_t pooled = 0;
    for (const Pool& pool : instance->poolList) pooled += static_cast<size_t>(pool.TotalCount());
    instance->ReserveRoutines(pooled);
}

int ObjectPoolManager::New(Transform* obj, int count) { return New(ObjectOf(obj), count); }

int ObjectPoolManager::GetPoolID(GameObject* obj) {
    ObjectPoolManager* manager = instance.Get();
    if (!manager || !obj) return -1;
    for (size_t i = 0; i < manager->poolList.size(); ++i)
        if (manager->poolList[i].prefab == obj) return static_cast<int>(i);
    return -1;
}

int ObjectPoolManager::GetPoolID(Transform* obj) { return GetPoolID(ObjectOf(obj)); }

void ObjectPoolManager::ClearAll() {
    ObjectPoolManager* manager = instance.Get();
    if (!manager) return;
    // Instances go first, as the pools' lists are what finds them; ids handed out earlier mean
    // nothing afterwards.
    for (Pool& pool : manager->poolList) pool.ClearAll();
    manager->poolList = {};
}

Transform& ObjectPoolManager::GetOPMTransform() {
    Init();
    return instance->GetTransform();
}

}  // namespace citadel
