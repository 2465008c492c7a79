#pragma once

#include <cstdint>
#include <span>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// The low-poly shapes the front end can draw; a model is built from several of them on child objects. The ring is
// a flat band lying on the ground, drawn for range circles and shock waves; the prism is a wedge for roofs and fins;
// the shadow is a flat disc on the ground that fades out towards its rim, the soft shadow under a unit (drawn in its
// colour, unlit, its alpha the darkness at the centre).
enum class _PrimitiveShape : int32_t {
    Cube = 0,
    Sphere = 1,
    Cylinder = 2,
    Capsule = 3,
    Cone = 4,
    Quad = 5,
    Ring = 6,
    Pyramid = 7,
    Prism = 8,
    Shadow = 9,
};

std::span<const char* const> EnumNames(_PrimitiveShape);

// Render data for one primitive, drawn at its object's transform (the scale sizes it) while the component is
// enabled and its object active. A MeshFilter with a mesh on the same object is drawn instead of the shape.
class MeshRenderer : public Component {
    CITADEL_COMPONENT(MeshRenderer)
public:
    _PrimitiveShape shape = _PrimitiveShape::Cube;
    glm::vec4 color{1.0f};  // RGBA, each 0..1
    // Where the renderer's draw order matters, see-through parts that write no depth and so cover what was
    // drawn before them, it draws ascending orders first: a higher order shows over a lower one wherever the two
    // overlap, whichever is nearer the camera. Equal orders keep the renderer's own order.
    int32_t sortingOrder = 0;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace citadel
