#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "platform/engine/Object.h"

namespace citadel {

// The untyped part of a handle; content loading and template copying rewrite it through this base.
class RefBase {
public:
    Object* GetObject() const { return Object::Resolve(slot, generation); }
    void SetObject(Object* object) {
        slot = object ? object->Slot() : 0;
        generation = object ? object->Generation() : 0;
    }
    void Reset() { slot = generation = 0; }

protected:
    uint32_t slot = 0;
    uint32_t generation = 0;
};

// A weak handle to another object: empty (`!ref`) once its target is destroyed or has begun a new life (a pooled
// object taken out again, see `GameObject::Renew`). Hold a `Ref`, never a pointer, across frames; `Get()` gives a
// pointer for the duration of one call, or nullptr. `->` and `*` are for handles known to be live: debug builds
// assert it, as reaching through an empty handle is a bug.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { SetObject(target); }
    Ref(T& target) { SetObject(&target); }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) { SetObject(other.Get()); }

    // The only way in is typed (or checked by the loader), so the slot never holds another type.
    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return GetObject() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Live() const {
        T* target = Get();
        assert(target && "Ref used while empty: its target was destroyed or began a new life");
        return target;
    }
};

}  // namespace citadel
