/*
 * Declares the line's fields and guards its points: a bad index or count is logged and leaves them
 * unchanged.
 */
#include "platform/engine/LineRenderer.h"

#include <spdlog/spdlog.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LineRenderer);

namespace {

constexpr char kBadIndex[] = "LineRenderer \"{}\": point {} does not exist, the line has {}";
constexpr char kBadCount[] = "LineRenderer \"{}\": a line cannot have {} points";

}  // namespace

void LineRenderer::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("positions", positions);
    visitor.Field("useWorldSpace", useWorldSpace);
    visitor.Field("width", width, FieldRange::AtLeast(0));
    visitor.Field("color", color);
    visitor.Field("textureTiling", textureTiling, FieldRange::AtLeast(0));
    visitor.Field("textureOffset", textureOffset);
}

// Existing points keep their values: going from 2 to 4 appends two, going back drops those two.
// Zero is allowed and empties the line.
void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        spdlog::error(kBadCount, GetGameObject().name, count);
        return;
    }
    positions.resize(static_cast<size_t>(count), glm::vec3(0.0f));
}

// Has to pass before an index is cast to `size_t`, where a negative one would become huge.
bool LineRenderer::IsIndex(int index) const {
    if (index >= 0 && index < GetPositionCount()) return true;
    spdlog::error(kBadIndex, GetGameObject().name, index, GetPositionCount());
    return false;
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (IsIndex(index)) positions[static_cast<size_t>(index)] = position;
}

// A refused index returns the origin, which only the log tells apart from a real point there.
glm::vec3 LineRenderer::GetPosition(int index) const {
    return IsIndex(index) ? positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::SetWorldPosition(int index, glm::vec3 worldPosition) {
    // Converted with the transform as it is now; later moves of the object carry a local point
    // along.
    SetPosition(index, useWorldSpace ? worldPosition : GetTransform().InverseTransformPoint(worldPosition));
}

}  // namespace citadel
