#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

namespace citadel {

class LayoutDriver;

// The root of an interface tree: it covers the whole screen, in canvas units set by a `CanvasScaler` on the same
// object (none: one unit per pixel). Canvases are drawn by ascending `sortingOrder`, equal orders in the order they
// were enabled; a canvas below another canvas is drawn on its own, not as part of the outer tree. Each frame's
// late update recomputes the tree's layout (`UILayout::Rebuild`), so the front end draws it as left by the frame.
class Canvas : public Component {
    CITADEL_COMPONENT(Canvas)
public:
    int32_t sortingOrder = 0;

    void Fields(FieldVisitor& visitor) override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the screen divided by the scale factor.
    RectTransform::Rect CanvasRect() const;
    // The screen in pixels.
    static RectTransform::Rect ScreenRect();

    // The enabled canvases, the first drawn first (the last is on top).
    static std::vector<Canvas*> InDrawOrder();

private:
    friend class UILayout;

    // What the layout keeps of this canvas between frames.
    static constexpr uint64_t kNeverListed = std::numeric_limits<uint64_t>::max();
    struct LayoutState {
        std::vector<LayoutDriver*> drivers;  // listed again whenever a driver or canvas comes, goes or moves
        uint64_t listedSet = kNeverListed;   // `LayoutRecord::DriverSetCount` when they were listed
        RectTransform::Rect rect;            // canvas units, as last laid out
    };

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    LayoutState layout;
};

}  // namespace citadel
