#pragma once

#include <deque>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/core/Pool.h"
#include "platform/engine/EventList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// Recycles battle objects (creeps, shoot objects, effects): one pool per template, so that an object leaving play
// is parked instead of destroyed and the next spawn of its template reuses it. One manager per scene; the static
// operations act on `instance`, and the transform forms behave as the object forms. Owners re-initialise what
// they spawn: the pool only moves, activates and deactivates objects, and ends each use with the object's life,
// so that handles from one use never reach the next (see `Pool`).
class ObjectPoolManager : public Component {
    CITADEL_COMPONENT(ObjectPoolManager)
public:
    // The first manager to wake in the scene; empty once it is destroyed.
    static inline SceneSingleton<ObjectPoolManager> instance;

    // A deque, not a vector: a copy woken by a pool may open another pool from its Awake while that pool is still
    // working, and appending to a deque leaves the existing pools where they are. Index = pool id.
    std::deque<Pool> poolList;

    void Awake() override;
    void OnDestroy() override;

    // Creates an object "ObjectPoolManager" with a manager when there is none.
    static void Init();

    // Takes an instance of `obj` out of the pool (opening a pool of 2 for an unknown template) and places it.
    // With `activeDuration` > 0 it returns by itself after that many seconds of game time. nullptr when `obj` is.
    static GameObject* Spawn(GameObject* obj, glm::vec3 pos, glm::quat rot, float activeDuration = -1);
    // At the template's own position and rotation.
    static GameObject* Spawn(GameObject* obj, float activeDuration = -1);
    static Transform* Spawn(Transform* obj, glm::vec3 pos, glm::quat rot, float activeDuration = -1);
    static Transform* Spawn(Transform* obj, float activeDuration = -1);

    // Raised by a pool as it parks an object that was in play, after deactivating it: leaving play this way is
    // announced by nothing else (a creep parked while it still walks was neither killed nor arrived).
    static inline EventList<GameObject&> onParkedE;

    // Parks `obj` in the pool that holds it; an object no pool knows is destroyed.
    static void Unspawn(GameObject* obj);
    static void Unspawn(Transform* obj);
    // Returns `obj` after `delay` seconds of game time. The request belongs to the object's current use: when
    // the object was returned meanwhile (and maybe spawned again), it does nothing.
    static void Unspawn(GameObject* obj, float delay);
    static void Unspawn(Transform* obj, float delay);

    // Opens the pool of `obj` if needed and pre-fills it to `count` instances; returns its pool id (-1 when `obj`
    // is missing).
    static int New(GameObject* obj, int count = 1);
    static int New(Transform* obj, int count = 1);
    // The id of the pool whose template is `obj`, or -1.
    static int GetPoolID(GameObject* obj);
    static int GetPoolID(Transform* obj);

    // Destroys every instance of every pool, in play or parked, and forgets the pools.
    static void ClearAll();
    // The parent of parked instances; creates the manager first when there is none.
    static Transform& GetOPMTransform();

private:
    static void ReserveDelayedReturns();
    Routine UnspawnAfter(Ref<GameObject> obj, float delay);
};

}  // namespace citadel
