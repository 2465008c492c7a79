#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/LayoutRecord.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Canvas;

// An interface component that places or shows other elements from its own state (layout groups, scroll views,
// slider fills, toggle marks). The live ones are listed, so that a canvas applies them without searching its whole
// tree for them every frame, and each applies again only once something it reads has changed: most of an
// interface stands still from one frame to the next.
class LayoutDriver : public Component {
public:
    // Places or shows what this component drives, now.
    virtual void ApplyLayout() = 0;
    // Applies the layout if anything it reads changed since it last did, or in any case with `everything` (the
    // canvas changed its size); returns whether it did.
    bool UpdateLayout(bool everything);

    // The active and enabled drivers, in the order they became so.
    static const std::vector<LayoutDriver*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Whether anything the layout reads changed since it was last applied at `since`. The settings of the concrete
    // driver, plain fields any code may write, are compared with the ones `KeepSettings` kept then.
    virtual bool InputsChangedSince(LayoutRecord::Moment since) const = 0;
    virtual void KeepSettings() = 0;
    // What a layout group reads beside its settings: its own rectangle and its children.
    bool GroupChangedSince(LayoutRecord::Moment since) const;

private:
    friend class UILayout;

    bool applied = false;  // false until the first layout after each enabling
    LayoutRecord::Moment appliedAt;
    size_t childCountApplied = 0;
    // Where the canvases' pass found this driver: the canvas drawing it and its depth below the scene's root,
    // looked up again only after the object or an ancestor was put under a new parent (or its rectangle stamped).
    Ref<Canvas> placedOn;
    int placedDepth = 0;
    uint64_t placedAt = 0;  // the layout count then
    size_t woke = 0;        // the place in the live list, which orders drivers of equal depth
};

}  // namespace citadel
