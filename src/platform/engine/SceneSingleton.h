#pragma once

#include <cassert>
#include <type_traits>
#include <utility>

#include "platform/engine/Ref.h"

namespace citadel {

// The one instance of a scene's manager or panel (`static inline SceneSingleton<GameControl> instance;`). The
// contract every manager follows:
// - Set: the component calls `Set(*this)` when it wakes (or, for the managers the battle controller initialises
//   before they wake, when it is initialised); the newest component of the type takes the place. `Claim` is
//   for the managers where the first one keeps its place and a second one steps aside.
// - Cleared: `Clear(*this)` when the component is destroyed. The handle is weak as well, so an instance whose
//   scene went away without destroying it in order still reads as none: no scene's manager reaches the next.
// - No instance: `Get()` is nullptr; `Answer(none, ask)` gives `none`, `Tell(act)` does nothing. Each static call
//   of a manager states its `none` in its header, so callers need not check first.
template <class T>
class SceneSingleton {
public:
    void Set(T& component) { held = Ref<T>(component); }
    // Takes the place only while nobody holds it; true when `component` is (now) the instance.
    bool Claim(T& component) {
        if (!held) held = Ref<T>(component);
        return held.Get() == &component;
    }
    // Only the instance itself gives its place up: a second component's end leaves the first in place.
    void Clear(const T& component) {
        if (held.Get() == &component) held.Reset();
    }

    T* Get() const { return held.Get(); }
    explicit operator bool() const { return static_cast<bool>(held); }
    // For callers that cannot run without the instance (a battle scene always has its controller).
    T* operator->() const {
        T* component = held.Get();
        assert(component != nullptr && "the scene has no instance of this manager");
        return component;
    }

    // `ask(instance)`, or `none` when the scene has none.
    template <class R, class F>
    R Answer(R none, F&& ask) const {
        if (T* component = held.Get()) return std::forward<F>(ask)(*component);
        return none;
    }
    // `act(instance)`; nothing when the scene has none.
    template <class F>
    void Tell(F&& act) const {
        if (T* component = held.Get()) std::forward<F>(act)(*component);
    }

private:
    Ref<T> held;
};

}  // namespace citadel
