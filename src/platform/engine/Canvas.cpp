/*
 * Keeps the list of enabled canvases, works out each one's rectangle in canvas units and rebuilds
 * its layout every late update. Enabling or disabling a canvas changes that list and also reports
 * a driver change, since it alters which canvas the layout drivers below belong to.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>

#include "platform/engine/CanvasScaler.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutRecord.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UILayout.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Canvas);

namespace {
// Enabled canvases in the order they were enabled; they leave it when disabled, so it never dangles.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

void Canvas::Fields(FieldVisitor& visitor) { visitor.Field("sortingOrder", sortingOrder); }

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->IsEnabled() ? scaler->ScaleFactor() : 1.0f;
}

// A 1920 by 1080 screen at a factor of 2 is 960 by 540 units. The scaler keeps its factor above 0,
// so the division holds.
RectTransform::Rect Canvas::CanvasRect() const { return ScreenRect().Scaled(1.0f / ScaleFactor()); }

RectTransform::Rect Canvas::ScreenRect() {
    return {{0.0f, 0.0f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    // Sorting a copy leaves the shared list in enabling order, which the stable sort relies on for
    // equal sorting orders. The copy also stays intact if canvases are enabled or disabled while a
    // caller walks it.
    std::vector<Canvas*> ordered = EnabledCanvases();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return ordered;
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
    LayoutRecord::DriversChanged();  // the drivers below it are now its own
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
    LayoutRecord::DriversChanged();
}

void Canvas::LateUpdate() { UILayout::Rebuild(*this); }

}  // namespace citadel
