/*
 * Registers the component and hands its shape, colour and sorting order to a field visitor by
 * name.
 */
#include "platform/engine/MeshRenderer.h"

#include <array>

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(MeshRenderer);

std::span<const char* const> EnumNames(_PrimitiveShape) {
    // Listed in the order of the enum's values, so names[6] is "Ring" for Ring = 6; static storage
    // keeps the returned span valid.
    static constexpr std::array<const char*, 10> names{"Cube", "Sphere", "Cylinder", "Capsule", "Cone",
                                                       "Quad", "Ring",   "Pyramid",  "Prism",   "Shadow"};
    return names;
}

void MeshRenderer::Fields(FieldVisitor& visitor) {
    visitor.Field("shape", shape);
    visitor.Field("color", color);
    visitor.Field("sortingOrder", sortingOrder);
}

}  // namespace citadel
