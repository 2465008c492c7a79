#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

// The instances of one template. Parked instances are inactive children of the pool manager's object; an
// instance is in at most one of the two lists. Parking ends an instance's life (`GameObject::Renew`): every
// handle to it from its use reads empty, and the pool keeps a handle of the new life. Instances destroyed
// behind the pool's back, or renewed with a pooled object they were parented under, are dropped the next time
// the pool looks at its lists, so a stale entry is never handed out.
class Pool {
public:
    explicit Pool(GameObject& prefab) : prefab(prefab) {}

    // Reuses the first parked instance, or copies the template when none is parked. Returns nullptr only when
    // the template itself is gone and nothing is parked.
    GameObject* Spawn(glm::vec3 pos, glm::quat rot);
    // Parks `obj` if it is in play here. True when this pool holds it (a parked object stays parked).
    bool Unspawn(GameObject& obj);
    // Pre-fills with parked copies until the pool holds `count` instances; `count` above `cap` is ignored.
    void MatchObjectCount(int count);
    // Destroys every instance, in play or parked (at the end of the frame, as all destroys do).
    void ClearAll();

    // Instances in play plus parked ones.
    int TotalCount() const { return static_cast<int>(activeList.size() + inactiveList.size()); }

    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> inactiveList;
    std::vector<Ref<GameObject>> activeList;
    int cap = 1000;  // bounds pre-filling only; spawning is never refused

private:
    void DropDestroyed();
    GameObject* TakeParked(glm::vec3 pos, glm::quat rot);
};

}  // namespace citadel
