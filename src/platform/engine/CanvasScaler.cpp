/*
 * Computes the screen pixels per canvas unit, either as a fixed factor or from the screen's size
 * relative to a reference resolution. In the second case each axis gives a ratio, kept as a base-2
 * logarithm, and the match mode takes the smaller, the larger or a blend of the two.
 */
#include "platform/engine/CanvasScaler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Screen.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(CanvasScaler);

namespace {
constexpr float kMinScale = 1e-3f;
}  // namespace

std::span<const char* const> EnumNames(_ScaleMode) {
    static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
    return names;
}

std::span<const char* const> EnumNames(_ScreenMatchMode) {
    static constexpr std::array<const char*, 3> names{"MatchWidthOrHeight", "Expand", "Shrink"};
    return names;
}

void CanvasScaler::Fields(FieldVisitor& visitor) {
    visitor.Field("uiScaleMode", uiScaleMode);
    visitor.Field("scaleFactor", scaleFactor, FieldRange::AtLeast(kMinScale));
    visitor.Field("referenceResolution", referenceResolution);
    visitor.Field("screenMatchMode", screenMatchMode);
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight, FieldRange::Between(0, 1));
}

float CanvasScaler::ScaleFactor() const {
    const float factor = uiScaleMode == _ScaleMode::ScaleWithScreenSize ? ScreenSizeFactor() : scaleFactor;
    // The floor applies to both modes and matters to Canvas, which divides by this value.
    return std::max(factor, kMinScale);
}

float CanvasScaler::ScreenSizeFactor() const {
    // Blending in log space makes a screen twice as wide and half as high come out at 1 when matching halfway.
    const float widthLog = std::log2(static_cast<float>(Screen::Width()) / std::max(referenceResolution.x, 1.0f));
    // Raising the reference to at least 1 prevents a division by zero, as that field is visited
    // without a range.
    const float heightLog = std::log2(static_cast<float>(Screen::Height()) / std::max(referenceResolution.y, 1.0f));
    switch (screenMatchMode) {
        case _ScreenMatchMode::Expand:
            // The smaller ratio leaves the canvas at least as large as the reference on both axes.
            // For an 800 by 600 reference on a 1600 by 600 screen the ratios are 2 and 1: Expand
            // gives 1 and a canvas of 1600 by 600, Shrink gives 2 and 800 by 300.
            return std::exp2(std::min(widthLog, heightLog));
        case _ScreenMatchMode::Shrink:
            return std::exp2(std::max(widthLog, heightLog));
        case _ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A match of 0 follows the width and 1 the height. Ratios of 2 and 1 matched at 0.5 give 2 to
    // the power 0.5, about 1.41.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

}  // namespace citadel
