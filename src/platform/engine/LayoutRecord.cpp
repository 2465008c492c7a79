#include "platform/engine/LayoutRecord.h"

#include <vector>

#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

// By object slot, as the transforms keep theirs: a check of a group's children reads a few bytes each.
struct Stamps {
    uint64_t count = 0;
    std::vector<uint64_t> bySlot;
};

Stamps stamps;

}  // namespace

LayoutRecord::Moment LayoutRecord::Now() { return {stamps.count, Transform::ChangeCount()}; }

void LayoutRecord::Touch(const GameObject& object) {
    const uint32_t slot = object.Slot();
    if (slot >= stamps.bySlot.size()) stamps.bySlot.resize(slot + 1, 0);
    stamps.bySlot[slot] = ++stamps.count;
}

uint64_t LayoutRecord::LastChange(const GameObject& object) {
    const uint32_t slot = object.Slot();
    return slot < stamps.bySlot.size() ? stamps.bySlot[slot] : 0;
}

// The ancestors above the canvas are checked too: a walk that stops there would look for the canvas at every
// level, and interface trees sit a few levels below the root.
bool LayoutRecord::ChainStampedSince(const GameObject& object, uint64_t since) {
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent())
        if (LastChange(at->GetGameObject()) > since) return true;
    return false;
}

bool LayoutRecord::RectChangedSince(const GameObject& object, Moment since) {
    return object.GetTransform().WorldVersion() > since.transform || ChainStampedSince(object, since.layout);
}

// A child's own move or scale always stamps its own slot, so its transform needs no bringing up to date; a child
// taken away leaves the count changed, and one put in its place is stamped as it is attached.
bool LayoutRecord::ChildrenChangedSince(const GameObject& parent, size_t childCount, Moment since) {
    const Transform& transform = parent.GetTransform();
    if (transform.ChildCount() != childCount) return true;
    for (size_t i = 0; i < childCount; ++i) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        if (LastChange(child) > since.layout || Transform::LastChange(child.Slot()) > since.transform) return true;
    }
    return false;
}

}  // namespace citadel
