#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// ConstantPixelSize: `scaleFactor` pixels per canvas unit whatever the screen. ScaleWithScreenSize: the canvas
// behaves as if the screen had `referenceResolution`, matching its width (0), its height (1) or a blend between.
enum class _ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

std::span<const char* const> EnumNames(_ScaleMode);

// How ScaleWithScreenSize fits the reference resolution to a screen of another shape. MatchWidthOrHeight blends
// the two by `matchWidthOrHeight`; Expand keeps the whole reference inside the screen (the canvas grows along the
// longer side), so a layout made for the reference fits every shape; Shrink fills the screen with it (the canvas
// shrinks along the shorter side).
enum class _ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

std::span<const char* const> EnumNames(_ScreenMatchMode);

// Sets how many screen pixels one canvas unit of the `Canvas` on the same object takes.
class CanvasScaler : public Component {
    CITADEL_COMPONENT(CanvasScaler)
public:
    _ScaleMode uiScaleMode = _ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    _ScreenMatchMode screenMatchMode = _ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0..1

    void Fields(FieldVisitor& visitor) override;

    // Screen pixels per canvas unit for the current screen; never below a small positive floor, so that a zero
    // factor or resolution set by code cannot collapse the interface.
    float ScaleFactor() const;

private:
    float ScreenSizeFactor() const;
};

}  // namespace citadel
