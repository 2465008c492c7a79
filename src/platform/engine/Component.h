#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/ComponentCast.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace citadel {

class Collider;
class GameObject;
class Transform;

// The hooks the engine calls on every live component that has them, each step or frame, in the order the
// components became live.
enum class _Hook : uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
constexpr size_t kHookCount = 3;
constexpr uint8_t HookBit(_Hook hook) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(hook)); }

// Behaviour attached to a game object. The engine calls, in this order: `Awake` once when the object first becomes
// active, `OnEnable` each time the component becomes active and enabled, `Start` once before its first `Update`,
// then `FixedUpdate` per physics step and `Update` / `LateUpdate` per frame, `OnDisable` when the object or the
// component is deactivated (which also stops every routine it runs), and `OnDestroy` last.
class Component : public Object {
public:
    Component() = default;
    // Never copied member by member: `Clone` copies through `Fields()`.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual const char* TypeName() const = 0;
    // A new component of the same type with what a template carries: the enabled flag and every field that
    // `Fields()` declares, copied through that one walk so that a field added there is copied too, and nothing
    // a running component keeps beside it (handlers, caches, pointer state) is. The copy has no owner, no
    // routines and has not been awoken; its references name what the original's do (`Instantiate` remaps those
    // inside the copied tree).
    std::unique_ptr<Component> Clone() const;
    // The concrete class's id, which component searches match on instead of walking the type information.
    virtual ComponentTypeId TypeId() const = 0;
    // Which of the per-step hooks (`_Hook`) the concrete class overrides: the engine calls only those, so that the
    // thousands of components with nothing to do each frame (colliders, meshes) cost nothing.
    virtual uint8_t Hooks() const = 0;
    // Declares the authored fields; derived components call their base's `Fields` first. A walk's shape (which
    // fields, how many list elements) may depend only on fields visited before it, as copying replays it.
    virtual void Fields(FieldVisitor& visitor) { (void)visitor; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return live; }

    // Defined in GameObject.h, which every component source includes.
    template <class T>
    T* GetComponent() const;

    // Runs `routine` at once up to its first wait; it then resumes under the engine until it ends or is stopped.
    // Starting a routine on an inactive component does nothing, as the routine would be stopped right away.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Room for `count` routines at once, for a pooled component to take when its pool is filled rather than in its
    // first use; the list keeps it from one use to the next.
    void ReserveRoutines(size_t count) { routines.reserve(count); }

protected:
    // The fields from `first` up to `end` are what the per-step hook reads beyond the component's first cache line:
    // the engine's pass fetches them a few components ahead, as it does the component and its transform.
    void SetStepFields(const void* first, const void* end);

private:
    friend class GameObject;
    friend class Engine;
    friend class RendererLists;

    // A component of the same type as its constructor leaves it; `CITADEL_COMPONENT` writes it.
    virtual std::unique_ptr<Component> MakeBlank() const = 0;

    void Activate();
    void Deactivate();

    GameObject* owner = nullptr;
    // Beside the owner, which the pass reads for the transform: both come in the line it fetched first.
    const char* stepFields = nullptr;
    uint32_t stepFieldsSize = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // counted by the engine's update lists
    bool destroyCalled = false;
    std::array<size_t, kHookCount> hookIndex{};  // places in the engine's hook lists
    size_t rendererIndex = 0;                    // place in its kind's list of live renderers, if it is one
    std::vector<std::shared_ptr<RoutineState>> routines;
};

// The mask of hooks from whether each is overridden, in `_Hook` order (see CITADEL_COMPONENT).
constexpr uint8_t HookMask(bool fixedUpdate, bool update, bool lateUpdate) {
    return static_cast<uint8_t>((fixedUpdate ? HookBit(_Hook::FixedUpdate) : 0) |
                                (update ? HookBit(_Hook::Update) : 0) | (lateUpdate ? HookBit(_Hook::LateUpdate) : 0));
}

template <class T>
T* ComponentCast<T>::From(Component* component) {
    if constexpr (std::is_same_v<T, Component>) return component;
    const ComponentTypeId id = component->TypeId();
    if (id >= adjustments.size()) adjustments.resize(id + 1, kUnknown);
    std::ptrdiff_t& adjustment = adjustments[id];
    char* const base = reinterpret_cast<char*>(component);
    if (adjustment == kUnknown) {
        T* typed = dynamic_cast<T*>(component);
        adjustment = typed ? reinterpret_cast<char*>(typed) - base : kNotAT;
    }
    return adjustment == kNotAT ? nullptr : reinterpret_cast<T*>(base + adjustment);
}

}  // namespace citadel

// Declares the type name, type id and blank copy every concrete component needs. Place it first in the class body.
#define CITADEL_COMPONENT(Type)                                                                           \
public:                                                                                                   \
    static constexpr const char* kTypeName = #Type;                                                       \
    const char* TypeName() const override { return #Type; }                                               \
    static ::citadel::ComponentTypeId StaticTypeId() {                                                    \
        static const ::citadel::ComponentTypeId id = ::citadel::NextComponentTypeId();                    \
        return id;                                                                                        \
    }                                                                                                     \
    ::citadel::ComponentTypeId TypeId() const override { return StaticTypeId(); }                         \
    /* A hook inherited unchanged from Component has the type of a pointer to a member of Component. */   \
    uint8_t Hooks() const override {                                                                      \
        using Hook = void (::citadel::Component::*)();                                                    \
        return ::citadel::HookMask(!std::is_same_v<decltype(&Type::FixedUpdate), Hook>,                   \
                                   !std::is_same_v<decltype(&Type::Update), Hook>,                        \
                                   !std::is_same_v<decltype(&Type::LateUpdate), Hook>);                   \
    }                                                                                                     \
                                                                                                          \
private:                                                                                                  \
    std::unique_ptr<::citadel::Component> MakeBlank() const override { return std::make_unique<Type>(); } \
                                                                                                          \
private:
