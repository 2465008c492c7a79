#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace citadel {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, and the ordered children it owns.
// Conventions: y is up, +z is forward, angles are degrees where they appear in the interface.
class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& GetGameObject() const { return *owner; }

    glm::vec3 GetLocalPosition() const { return localPosition; }
    glm::quat GetLocalRotation() const { return localRotation; }
    glm::vec3 GetLocalScale() const { return localScale; }
    void SetLocalPosition(glm::vec3 position);
    void SetLocalRotation(glm::quat rotation);
    void SetLocalScale(glm::vec3 scale);

    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    // The product of the local scales from this object up to its root, signs kept.
    glm::vec3 GetWorldScale() const;
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns +z towards `target`; nothing happens when the target is at this position.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    // The matrix that `TransformPoint` applies: the world scale, then the world rotation, then the position.
    glm::mat4 LocalToWorldMatrix() const;

    // The parent object, or nullptr for an object at the root of its scene (or a template root).
    Transform* GetParent() const;
    // Moves this object under `parent` (nullptr: the root of its scene). With `worldPositionStays` the world
    // position and rotation are kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    Transform& GetChild(size_t index) const;
    // The first direct child named `name`, or nullptr; a '/' in `name` descends one level per segment.
    Transform* Find(const std::string& name) const;
    bool IsChildOf(const Transform& ancestor) const;
    // Moves this object ahead of its siblings; interface elements are laid out and drawn in child order.
    void SetAsFirstSibling();
    // Moves this object behind its siblings: laid out last and drawn on top of them.
    void SetAsLastSibling();
    // Takes ownership of an object built outside the tree (by a loader or a test) and places it last among the
    // children, keeping its local values; it wakes if this transform is active.
    GameObject& AdoptChild(std::unique_ptr<GameObject> child);

    // The count at the last change of the world values (this object's or an ancestor's), after bringing them up to
    // date: a reader that kept it knows whether the object moved since. The same record as `LastChange`.
    uint64_t WorldVersion() const;
    // Watchers (the physics index's colliders) of this object: `count` more, or fewer when negative. A change of a
    // transform with watchers on it or below counts up `WatchedChanges()`, so the index knows when to look
    // for moved colliders, and a battle's thousands of moves cost no call each.
    void AddWatchers(int64_t count);
    // Changes of watched transforms since the process started.
    static uint64_t WatchedChanges() { return watchedChanges; }
    // Every change of a transform anywhere is counted. A reader that read the world values of some objects when the
    // count stood at C, and kept their slots, learns whether any of them moved since (itself or through an
    // ancestor) from `LastChange(slot) > C` alone, without reading them: most parts of a scene stand still from one
    // frame to the next.
    static uint64_t ChangeCount();
    // The count at the last change of the world values of the object in `objectSlot`; 0 when they never changed.
    static uint64_t LastChange(uint32_t objectSlot);

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    void Attach(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> Detach(GameObject& child);
    void Changed();
    // Marks the world values here and below as out of date, and records the change for readers of `LastChange`.
    void Invalidate();
    // Recomputes the cached world values when this transform or an ancestor changed since they were computed.
    void RefreshWorld() const;
    static inline uint64_t watchedChanges = 0;

    // Laid out for the check of a read that finds nothing changed, which touches only the first cache line.
    GameObject* owner;
    Transform* parent = nullptr;
    // A change marks this transform and its descendants out of date, so that a read checks one flag instead of
    // asking every ancestor. Out of date here means out of date on every descendant too, so a change stops where it
    // finds a transform already marked, and most changes visit no descendant: `descendantsDirty` says that every
    // descendant is marked, which holds for the parts of a walking creep that nothing reads between its steps.
    mutable bool worldDirty = true;
    mutable bool descendantsDirty = true;
    // The owner's slot in the change record, kept beside the flags: a change stamps it without fetching the
    // object's own first line, which a walking creep's step touched for this alone.
    uint32_t slot;
    // World values, recomputed on the first read after a change here or above: creeps, guns and colliders read
    // them many times a frame, and walking the ancestors for each read was much of a frame's cost.
    mutable glm::vec3 worldPosition{0.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale{1.0f};
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    // Watchers on this object and its descendants.
    int64_t watchersBelow = 0;
    std::vector<std::unique_ptr<GameObject>> children;
};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last), as authored content states them.
glm::quat EulerDegrees(glm::vec3 degrees);
glm::quat EulerDegrees(float x, float y, float z);

}  // namespace citadel
