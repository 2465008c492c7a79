/*
 * Hands out slots of a process-wide table, reusing the last freed first, while generations tell a
 * slot's successive owners apart.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace citadel {
namespace {

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
}

}  // namespace

Object::Object() { Register(); }

Object::~Object() {
    Entry& entry = Slots()[slot];
    entry.object = nullptr;
    ++entry.generation;  // every handle to this object now reads as empty
    FreeSlots().push_back(slot);
}

// Raises the table's count and this object's copy together, so the slot stays and new handles
// match.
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
    // A reused slot keeps its raised count: freed at 4, it starts its next owner at 5.
    generation = slots[slot].generation;
}

}  // namespace citadel
