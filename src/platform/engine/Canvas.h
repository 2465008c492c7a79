#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

namespace citadel {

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
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace citadel
