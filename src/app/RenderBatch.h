#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/MeshRenderer.h"

namespace citadel {

class Camera;
class LineRenderer;
class ParticleSystem;
class SceneManager;
class Transform;

// What one frame draws, sorted for instancing: one list of model matrices and colours per primitive shape, so
// the renderer issues a draw per shape however many units there are. Lines become thin boxes along their
// segments and particles small cubes, so they batch with the rest. Filled with no graphics calls.
class RenderBatch {
public:
    static constexpr int kShapeCount = 9;

    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
    };
    // An interface rectangle in screen pixels from the bottom-left corner.
    struct Quad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec4 color{1.0f};
    };

    // Replaces the contents with the active render data of the loaded scenes, seen by the main camera.
    void Collect(const SceneManager& scenes, float aspect);

    const std::vector<Instance>& Instances(_PrimitiveShape shape) const;
    const std::vector<Quad>& Quads() const { return quads; }
    // False when no camera is enabled: the world is then not drawn.
    bool HasCamera() const { return hasCamera; }
    // World to clip space of OpenGL (x right, y up, depth -1..1).
    const glm::mat4& ViewProjection() const { return viewProjection; }

    static glm::mat4 WorldMatrix(const Transform& transform);
    static glm::mat4 CameraViewProjection(const Camera& camera, float aspect);

private:
    void Clear();
    void AddMeshes(const SceneManager& scenes);
    void AddLine(const LineRenderer& line);
    void AddSegment(glm::vec3 from, glm::vec3 to, float width, glm::vec4 color);
    void AddParticles(const ParticleSystem& particles);
    void AddInterface();

    std::array<std::vector<Instance>, kShapeCount> instances;
    std::vector<Quad> quads;
    glm::mat4 viewProjection{1.0f};
    bool hasCamera = false;
};

}  // namespace citadel
