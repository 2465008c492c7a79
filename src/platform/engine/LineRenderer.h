#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// A polyline the front end draws through `positions`, in world space or in the space of its own object. Render
// data only: the scene sets the points, the renderer reads them; a disabled line is not drawn.
class LineRenderer : public Component {
    CITADEL_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    bool useWorldSpace = true;  // false: the points move with the object
    float width = 0.1f;         // world units
    glm::vec4 color{1.0f};      // linear RGBA
    // The line's texture: bright bands across it, `textureTiling` of them per world unit along the line (0: a
    // plain line), shifted along it by `textureOffset.x` bands, which a beam scrolls to seem to flow.
    float textureTiling = 0;
    glm::vec2 textureOffset{0.0f};

    void Fields(FieldVisitor& visitor) override;

    int GetPositionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops the last ones; a negative count is refused.
    void SetPositionCount(int count);
    // In the line's own space (see `useWorldSpace`). An index outside the points is refused with an error line.
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    // Places a point given in world space, whichever space the line keeps its points in.
    void SetWorldPosition(int index, glm::vec3 worldPosition);

private:
    bool IsIndex(int index) const;
};

}  // namespace citadel
