/*
 * Answers the battle's shared questions: which database entry has an id, which units stand near a
 * point and what a finger is doing. Id lookups walk a database list to the first match, and the
 * checks for missing ids are built on those same lookups. Range queries let the physics world
 * gather colliders, then narrow them down by unit and distance. Touch queries search the current
 * touches anew on each call.
 */
#include "battle/core/Citadel.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "battle/abilities/AbilityDB.h"
#include "battle/abilities/PerkDB.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "battle/units/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PhysicsWorld.h"

namespace citadel {
namespace {

// Whatever this returns is a `Unit` or null, which is what makes the `static_cast` in
// `GetUnitInRange` valid.
Component* UnitOf(const GameObject& object) { return object.GetComponent<Unit>(); }

const Touch* FindTouch(int pointerID) {
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == pointerID) return &touch;
    return nullptr;
}

// Stops at the first id that `exists` rejects and reports its index with the text: for ids 3 and 8
// with only 8 unknown, index 1. An empty list has no problem.
template <class Exists>
FieldProblem FirstMissing(const std::vector<int32_t>& ids, Exists exists, const char* kind, const char* database) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (!exists(ids[i])) return {i, std::to_string(ids[i]) + " is not the id of " + kind + " in " + database};
    return {};
}

}  // namespace

// The tower, ability and perk databases; the first-person weapons join them with their mode. Resources and creeps
// are read by their own users.
void Citadel::InitDB() {
    TowerDB::Get();
    AbilityDB::Get();
    PerkDB::Get();
}

std::vector<Ability> Citadel::GetAbilityDBList() { return AbilityDB::Get().abilityList; }

std::vector<Perk> Citadel::GetPerkDBList() { return PerkDB::Get().perkList; }

Ref<GameObject> Citadel::GetDBTower(int id) {
    // Entries without a `UnitTower` are passed over rather than ending the search.
    for (const Ref<GameObject>& entry : TowerDB::Get().towerList)
        if (const UnitTower* tower = UnitTower::Of(entry); tower != nullptr && tower->prefabID == id) return entry;
    return {};
}

// The result points into the database's own list, so it must not be kept beyond a change or reload
// of that list.
const Ability* Citadel::GetDBAbility(int id) {
    for (const Ability& ability : AbilityDB::Get().abilityList)
        if (ability.ID == id) return &ability;
    return nullptr;
}

const Perk* Citadel::GetDBPerk(int id) {
    for (const Perk& perk : PerkDB::Get().perkList)
        if (perk.ID == id) return &perk;
    return nullptr;
}

FieldProblem Citadel::FindMissingTower(const std::vector<int32_t>& ids) {
    return FirstMissing(
        ids, [](int32_t id) { return static_cast<bool>(GetDBTower(id)); }, "a tower", TowerDB::resourcePath);
}

FieldProblem Citadel::FindMissingAbility(const std::vector<int32_t>& ids) {
    return FirstMissing(
        ids, [](int32_t id) { return GetDBAbility(id) != nullptr; }, "an ability", AbilityDB::resourcePath);
}

FieldProblem Citadel::FindMissingPerk(const std::vector<int32_t>& ids) {
    return FirstMissing(
        ids, [](int32_t id) { return GetDBPerk(id) != nullptr; }, "a perk", PerkDB::resourcePath);
}

std::vector<Unit*> Citadel::GetUnitInRange(glm::vec3 pos, float range, LayerMask mask) {
    return GetUnitInRange(pos, range, 0.0f, mask);
}

std::vector<Unit*> Citadel::GetUnitInRange(glm::vec3 pos, float range, float minRange, LayerMask mask) {
    std::vector<Unit*> units;
    GetUnitInRange(pos, range, minRange, mask, units);
    return units;
}

void Citadel::GetUnitInRange(glm::vec3 pos, float range, float minRange, LayerMask mask, std::vector<Unit*>& into) {
    // Clearing first drops the units of the caller's previous query.
    into.clear();
    PhysicsWorld& world = Engine::Current().GetPhysicsWorld();
    world.KeepRoomForEveryCollider(into);
    // The index then hands back each collider's unit and position, so no candidate's object is searched.
    if (world.GetBodyLookup() != &UnitOf) world.SetBodyLookup(&UnitOf);
    static std::vector<ColliderOverlap> overlaps;  // kept between queries, which never nest
    world.OverlapSphere(pos, range, mask, overlaps);
    for (const ColliderOverlap& overlap : overlaps) {
        auto* unit = static_cast<Unit*>(overlap.body);
        // A destroyed unit keeps its collider until the pool takes it back; it is no target any more.
        if (unit == nullptr || unit->IsDestroyed()) continue;
        const float distance = glm::distance(overlap.position, pos);
        // Colliders can reach into the sphere while their position lies outside, hence the second
        // test. With range 5 and minimum 2, a unit at 2 is dropped and one at 5 kept. The check
        // for a positive minimum keeps a unit standing exactly at `pos` when no minimum is set.
        if (distance <= range && !(minRange > 0.0f && distance <= minRange)) into.push_back(unit);
    }
}

glm::vec3 Citadel::GetTouchPosition(int pointerID) {
    const Touch* touch = FindTouch(pointerID);
    if (touch == nullptr) return {0.0f, -50.0f, 0.0f};
    return {touch->position.x, touch->position.y, 0.0f};
}

bool Citadel::IsTouchStarting(int pointerID) {
    const Touch* touch = FindTouch(pointerID);
    return touch != nullptr && touch->phase == _TouchPhase::Began;
}

// A cancelled touch counts as ended, but a finger no longer listed answers false.
bool Citadel::IsTouchEnding(int pointerID) {
    const Touch* touch = FindTouch(pointerID);
    return touch != nullptr && (touch->phase == _TouchPhase::Ended || touch->phase == _TouchPhase::Canceled);
}

}  // namespace citadel
