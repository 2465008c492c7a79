#include "platform/engine/Transform.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutRecord.h"

namespace citadel {

namespace {

using Children = std::vector<std::unique_ptr<GameObject>>;

// The one record of changes, by object slot rather than in the transforms: a reader checking thousands of parts
// reads these few bytes each instead of fetching every transform.
struct ChangeStamps {
    uint64_t count = 0;
    std::vector<uint64_t> bySlot;
};

ChangeStamps stamps;

void Stamp(uint32_t slot) {
    if (slot >= stamps.bySlot.size()) stamps.bySlot.resize(slot + 1, 0);
    stamps.bySlot[slot] = ++stamps.count;
}

Children::iterator FindChild(Children& siblings, const GameObject* child) {
    return std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == child; });
}

}  // namespace

Transform::Transform(GameObject& owner) : owner(&owner), slot(owner.Slot()) {}

Transform::~Transform() = default;

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition = position;
    Changed();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    localRotation = glm::normalize(rotation);
    Changed();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale = scale;
    Changed();
}

glm::vec3 Transform::GetPosition() const {
    RefreshWorld();
    return worldPosition;
}

glm::vec3 Transform::GetWorldScale() const {
    RefreshWorld();
    return worldScale;
}

glm::quat Transform::GetRotation() const {
    RefreshWorld();
    return worldRotation;
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(glm::quat rotation) {
    SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    localRotation = glm::normalize(parent ? glm::inverse(parent->GetRotation()) * rotation : rotation);
    Changed();
}

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 direction = target - GetPosition();
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    // Looking straight along the up axis leaves the roll undefined; any perpendicular up will do.
    if (std::abs(glm::dot(direction, glm::normalize(worldUp))) > 0.9999f) worldUp = {0, 0, 1};
    SetRotation(glm::quatLookAtLH(direction, worldUp));
}

void Transform::RefreshWorld() const {
    if (!worldDirty) return;
    if (parent) {
        parent->RefreshWorld();
        parent->descendantsDirty = false;
        worldPosition = parent->worldPosition + parent->worldRotation * (parent->worldScale * localPosition);
        worldRotation = parent->worldRotation * localRotation;
    } else {
        worldPosition = localPosition;
        worldRotation = localRotation;
    }
    // Multiplied from this object up, as before the values were cached, so that results stay the same to the bit.
    worldScale = glm::vec3(1.0f);
    for (const Transform* at = this; at; at = at->GetParent()) worldScale *= at->localScale;
    worldDirty = false;
}

// The product of the translation, rotation and scale matrices written out: the same values without the full
// products, which were most of the cost of gathering a frame's moving parts.
glm::mat4 Transform::LocalToWorldMatrix() const {
    RefreshWorld();
    const glm::mat3 turn = glm::mat3_cast(worldRotation);
    return {glm::vec4(turn[0] * worldScale.x, 0.0f), glm::vec4(turn[1] * worldScale.y, 0.0f),
            glm::vec4(turn[2] * worldScale.z, 0.0f), glm::vec4(worldPosition, 1.0f)};
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    RefreshWorld();
    return worldPosition + worldRotation * (worldScale * localPoint);
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    RefreshWorld();
    const glm::vec3 scale = worldScale;
    glm::vec3 unrotated = glm::inverse(worldRotation) * (worldPoint - worldPosition);
    return {scale.x != 0 ? unrotated.x / scale.x : 0.0f, scale.y != 0 ? unrotated.y / scale.y : 0.0f,
            scale.z != 0 ? unrotated.z / scale.z : 0.0f};
}

glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const { return GetRotation() * localDirection; }

Transform* Transform::GetParent() const {
    if (!parent || parent->owner->isHolder) return nullptr;
    return parent;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (owner->isHolder) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        spdlog::warn("Cannot move '{}' under its own descendant '{}'", owner->name, newParent->owner->name);
        return;
    }
    Transform* target = newParent;
    if (!target) {
        target = parent;  // the holder of this tree: a scene's root or the template library
        while (target && !target->owner->isHolder) target = target->parent;
    }
    if (!target || target == parent) return;
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    std::unique_ptr<GameObject> self = parent ? parent->Detach(*owner) : nullptr;
    if (!self) return;
    target->Attach(std::move(self));
    owner->SetSceneRecursive(target->owner->scene);
    if (worldPositionStays)
        SetPositionAndRotation(worldPosition, worldRotation);
    else
        Changed();
    owner->RefreshActive(target->owner->activeInHierarchy);
}

Transform& Transform::GetChild(size_t index) const { return children.at(index)->transform; }

Transform* Transform::Find(const std::string& name) const {
    const size_t slash = name.find('/');
    const std::string head = name.substr(0, slash);
    for (const auto& child : children) {
        if (child->name != head) continue;
        if (slash == std::string::npos) return &child->transform;
        if (Transform* found = child->transform.Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

GameObject& Transform::AdoptChild(std::unique_ptr<GameObject> child) {
    GameObject& adopted = *child;
    Attach(std::move(child));
    adopted.SetSceneRecursive(owner->scene);
    adopted.transform.Changed();
    adopted.RefreshActive(owner->activeInHierarchy);
    return adopted;
}

void Transform::SetAsFirstSibling() {
    if (!parent) return;
    std::vector<std::unique_ptr<GameObject>>& siblings = parent->children;
    if (auto it = FindChild(siblings, owner); it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
    LayoutRecord::Touch(*parent->owner);  // a layout group places its children in this order
}

void Transform::SetAsLastSibling() {
    if (!parent) return;
    std::vector<std::unique_ptr<GameObject>>& siblings = parent->children;
    if (auto it = FindChild(siblings, owner); it != siblings.end()) std::rotate(it, it + 1, siblings.end());
    LayoutRecord::Touch(*parent->owner);
}

void Transform::Attach(std::unique_ptr<GameObject> child) {
    child->transform.parent = this;
    LayoutRecord::Attached(*child);
    child->transform.Invalidate();
    AddWatchers(child->transform.watchersBelow);
    children.push_back(std::move(child));
}

std::unique_ptr<GameObject> Transform::Detach(GameObject& child) {
    auto it = FindChild(children, &child);
    if (it == children.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children.erase(it);
    AddWatchers(-owned->transform.watchersBelow);
    owned->transform.parent = nullptr;
    owned->transform.Invalidate();
    return owned;
}

void Transform::Changed() {
    Invalidate();
    if (watchersBelow != 0) ++watchedChanges;
}

// Stamped even when already out of date: a reader may have kept what it computed before. A transform already out of
// date was stamped when it became so, after its values were last read, and so were its descendants: they need no
// visit.
void Transform::Invalidate() {
    Stamp(slot);
    if (worldDirty) return;
    worldDirty = true;
    if (descendantsDirty) return;
    descendantsDirty = true;
    for (const auto& child : children) child->transform.Invalidate();
}

uint64_t Transform::WorldVersion() const {
    RefreshWorld();
    return LastChange(slot);
}

// Counted on every ancestor too: a change of any of them moves the watched object.
void Transform::AddWatchers(int64_t count) {
    for (Transform* at = this; at; at = at->parent) at->watchersBelow += count;
}

uint64_t Transform::ChangeCount() { return stamps.count; }

uint64_t Transform::LastChange(uint32_t objectSlot) {
    return objectSlot < stamps.bySlot.size() ? stamps.bySlot[objectSlot] : 0;
}

glm::quat EulerDegrees(glm::vec3 degrees) {
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::quat EulerDegrees(float x, float y, float z) { return EulerDegrees(glm::vec3(x, y, z)); }

}  // namespace citadel
