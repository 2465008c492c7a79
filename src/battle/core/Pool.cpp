#include "battle/core/Pool.h"

#include <algorithm>

#include "battle/core/ObjectPoolManager.h"
#include "platform/engine/Engine.h"

namespace citadel {
namespace {

std::vector<Ref<GameObject>>::iterator Find(std::vector<Ref<GameObject>>& list, const GameObject& obj) {
    return std::find_if(list.begin(), list.end(), [&](const Ref<GameObject>& entry) { return entry == &obj; });
}

void Park(GameObject& obj) {
    // Deactivated before it moves, so its routines and hooks stop while it still sits where it played.
    obj.SetActive(false);
    obj.GetTransform().SetParent(&ObjectPoolManager::GetOPMTransform());
    // Its use ends here, not when it is taken out again: targets, bars and delayed returns aimed at it let go
    // at once, as they would of a destroyed object, and never see the parked object or its next use.
    obj.Renew();
}

}  // namespace

GameObject* Pool::Spawn(glm::vec3 pos, glm::quat rot) {
    DropDestroyed();
    GameObject* spawned = nullptr;
    if (!inactiveList.empty())
        spawned = TakeParked(pos, rot);
    else if (GameObject* original = prefab.Get())
        spawned = &Instantiate(*original, pos, rot);
    if (spawned) activeList.emplace_back(spawned);
    return spawned;
}

GameObject* Pool::TakeParked(glm::vec3 pos, glm::quat rot) {
    GameObject& obj = *inactiveList.front().Get();
    inactiveList.erase(inactiveList.begin());
    Transform& transform = obj.GetTransform();
    transform.SetParent(nullptr);
    transform.SetPositionAndRotation(pos, rot);
    obj.SetActive(true);
    return &obj;
}

bool Pool::Unspawn(GameObject& obj) {
    if (auto playing = Find(activeList, obj); playing != activeList.end()) {
        activeList.erase(playing);
        Park(obj);
        inactiveList.emplace_back(&obj);  // a handle of the new life: the one parking took is empty now
        ObjectPoolManager::onParkedE.Raise(obj);
        return true;
    }
    return Find(inactiveList, obj) != inactiveList.end();
}

void Pool::MatchObjectCount(int count) {
    DropDestroyed();
    GameObject* original = prefab.Get();
    if (!original || count > cap) return;
    // Room for every instance in either list, so that spawning and parking them never grows a list.
    inactiveList.reserve(static_cast<size_t>(count));
    activeList.reserve(static_cast<size_t>(count));
    // All in play together before any is parked, as they will be in the battle's busiest moment: the routines and
    // subscriptions they start as they come into play take their memory now, and it is kept for their next use.
    const size_t parked = inactiveList.size();
    for (int missing = count - TotalCount(); missing > 0; --missing)
        inactiveList.emplace_back(&Instantiate(*original, &ObjectPoolManager::GetOPMTransform()));
    for (size_t i = parked; i < inactiveList.size(); ++i)
        if (GameObject* copy = inactiveList[i].Get()) copy->SetActive(false);
    // Every copy is the same tree: one sizes the lists its returns will renew with.
    if (parked < inactiveList.size())
        if (GameObject* copy = inactiveList[parked].Get()) copy->ReserveRenewal();
}

void Pool::ClearAll() {
    for (const auto* list : {&activeList, &inactiveList})
        for (const Ref<GameObject>& entry : *list)
            if (GameObject* obj = entry.Get()) Destroy(*obj);
    activeList.clear();
    inactiveList.clear();
}

void Pool::DropDestroyed() {
    auto gone = [](const Ref<GameObject>& entry) { return !entry; };
    std::erase_if(activeList, gone);
    std::erase_if(inactiveList, gone);
}

}  // namespace citadel
