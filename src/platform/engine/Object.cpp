#include "platform/engine/Object.h"

#include <vector>

namespace citadel {
namespace {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Slot 0 is never handed out, so a default-constructed handle is always empty.
std::vector<ObjectSlot>& Slots() {
    static std::vector<ObjectSlot> slots(1);
    return slots;
}

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
}

}  // namespace

Object::Object() { Register(); }

Object::~Object() {
    ObjectSlot& entry = Slots()[slot];
    entry.object = nullptr;
    ++entry.generation;  // every handle to this object now reads as empty
    FreeSlots().push_back(slot);
}

void Object::Renew() { generation = ++Slots()[slot].generation; }

void Object::Register() {
    auto& slots = Slots();
    auto& freeSlots = FreeSlots();
    if (freeSlots.empty()) {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    slots[slot].object = this;
    generation = slots[slot].generation;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    const auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const ObjectSlot& entry = slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace citadel
