#pragma once

#include <cstddef>
#include <cstdint>

namespace citadel {

class GameObject;

// The interface's record of changes that a layout reads, so that a canvas lays out again only what they affect. An
// object is stamped when its rectangle's own values change (the RectTransform's values, the RectTransform coming or
// going with the object's activation), when it is put under a parent, or when its children are reordered; moves and
// scales are the transforms' own record (`Transform::LastChange`). The drivers' own settings, which code writes as
// plain fields, are compared by each driver against the ones it last applied.
class LayoutRecord {
public:
    // A point in both records: a reader that kept it learns whether an object changed since.
    struct Moment {
        uint64_t layout = 0;
        uint64_t transform = 0;
    };
    static Moment Now();

    static void Touch(const GameObject& object);
    // The layout count at the object's last stamp; 0 when it never had one.
    static uint64_t LastChange(const GameObject& object);

    // Whether the rectangle `object` is placed in (or places its children in) may have changed since `since`:
    // its own values or any ancestor's, up to the scene's root. The canvas's size is the caller's to compare.
    static bool RectChangedSince(const GameObject& object, Moment since);
    // Whether anything a layout group reads of its children changed since `since`: one of them came, went, moved
    // within the list, was switched on or off, or changed its rectangle, position or scale. `childCount` is the
    // number of children (active or not) the group had then.
    static bool ChildrenChangedSince(const GameObject& parent, size_t childCount, Moment since);

    // Stamps an object put under a parent (re-parented, or built into a tree) and counts it, so that the layout
    // looks again for the canvas and depth of drivers at or below it, and only then.
    static void Attached(const GameObject& object) {
        Touch(object);
        ++attachCount;
    }
    static uint64_t AttachCount() { return attachCount; }
    // Whether `object` or an ancestor was stamped since the layout count `since`.
    static bool ChainStampedSince(const GameObject& object, uint64_t since);

    // Counted up whenever a layout driver or a canvas comes or goes, so that canvases list their drivers again.
    static void DriversChanged() { ++driverSetCount; }
    static uint64_t DriverSetCount() { return driverSetCount; }

private:
    static inline uint64_t driverSetCount = 0;
    static inline uint64_t attachCount = 0;
};

}  // namespace citadel
