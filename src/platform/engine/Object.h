#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace citadel {

// Every game object and component is an Object: it owns a slot in a process-wide table so that weak handles
// (`Ref<T>`) can tell a live target from a destroyed one by comparing generations, without keeping it alive.
// A generation is one life of the object: it ends when the object is destroyed, or when `Renew` starts another
// life in the same memory (the object pool does, see `GameObject::Renew`).
class Object {
public:
    Object();
    // An identity is never copied; copies of components are made through their fields (`Component::Clone`).
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

    // Ends this life and starts the next: every handle taken so far reads empty, as after destruction; handles
    // taken from now on reach the object.
    void Renew();

    // The live object in `slot` if its generation still matches, else nullptr. Inline: every handle read goes
    // through here, thousands of times a step.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const std::vector<Entry>& slots = Slots();
        if (slot == 0 || slot >= slots.size()) return nullptr;
        const Entry& entry = slots[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Slot 0 is never handed out, so a default-constructed handle is always empty.
    static std::vector<Entry>& Slots() {
        static std::vector<Entry> slots(1);
        return slots;
    }

    void Register();

    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace citadel
