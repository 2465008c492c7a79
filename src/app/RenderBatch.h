#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/InterfaceQuad.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Camera;
class FontAtlas;
class GameObject;
class Image;
class LineRenderer;
class MeshFilter;
class ParticleSystem;
class RendererLists;
class SceneManager;
class Text;
class TrailRenderer;
class Transform;

// What one frame draws, sorted for instancing: one list of model matrices and colours per primitive shape, so
// the renderer issues a draw per shape however many units there are. Lines and trails become thin boxes along
// their segments and particles small cubes, so they batch with the rest; a textured line's boxes carry the texture
// coordinate along the line. The interface is one list of quads in
// draw order (canvases by their order, then each tree parents first), texts already set as glyphs, so that it too
// is one draw. Filled with no graphics calls.
class RenderBatch {
public:
    static constexpr int kShapeCount = 10;

    struct Instance {
        // The model matrix without its last row, which is 0, 0, 0, 1 for every part, box and particle: a sixth less
        // to write and upload per instance.
        glm::mat4x3 model{1.0f};
        glm::vec4 color{1.0f};
        int32_t sortingOrder = 0;  // see MeshRenderer::sortingOrder
        // A textured line's bands along the box's local z: the texture coordinate where the box starts, and how
        // much it grows across the box (0: untextured).
        glm::vec2 bands{0.0f};
    };

    // A MeshFilter's mesh, drawn in one call where its object's renderer would draw a shape. The batch shares the
    // mesh, so it lives as long as the frame that draws it.
    struct MeshDraw {
        std::shared_ptr<const Mesh> mesh;
        Instance instance;
    };

    // Texts are set in this font; without one (no font on the machine) they are left out.
    void SetFont(const FontAtlas* atlas) { font = atlas; }

    // Replaces the contents with the active render data of the loaded scenes, seen by the main camera.
    void Collect(const SceneManager& scenes, float aspect);

    const std::vector<Instance>& Instances(_PrimitiveShape shape) const;
    const std::vector<MeshDraw>& MeshDraws() const { return meshDraws; }
    const std::vector<InterfaceQuad>& Quads() const { return quads; }
    // False when no camera is enabled: the world is then not drawn.
    bool HasCamera() const { return hasCamera; }
    // World to clip space of OpenGL (x right, y up, depth -1..1).
    const glm::mat4& ViewProjection() const { return viewProjection; }
    // Where the main camera stands, in world space.
    glm::vec3 Eye() const { return eye; }
    // The screen the quads are placed on, in pixels (`Screen` when collected).
    glm::vec2 ScreenSize() const { return screenSize; }
    // The main camera's blur in pixels of a 1080-pixel-high screen; 0 draws the world sharp.
    float BlurSize() const { return blurSize; }

    static glm::mat4 WorldMatrix(const Transform& transform);
    static glm::mat4 CameraViewProjection(const Camera& camera, float aspect);
    // A sprite naming a template this way ("prefab:Towers/Gun1") draws that model: the parts seen from the front.
    static constexpr const char* modelSprite = "prefab:";
    // The icon an image's sprite is drawn as: a shape and a colour that follow from its name alone.
    static float IconKind(const std::string& sprite);
    // The parts a model sprite draws: those its template shows, but for what lies on the ground (rings, shadows).
    static std::vector<const MeshRenderer*> ModelIconParts(const GameObject& model);
    static glm::vec4 IconColor(const std::string& sprite);

private:
    void Clear();
    void SetView(const Camera* camera, float aspect);
    // What the previous collections made of a renderer's part, by the renderer's slot: the renderer (by its
    // generation, as a handle tells an object), the slot of the object whose transform makes its matrix, the change
    // count when the matrix was computed, and where the part lies in its shape's list as of the collection that last
    // wrote it.
    struct PartPlace {
        uint32_t generation = 0;
        uint32_t objectSlot = 0;
        uint64_t computedAt = 0;
        uint32_t collection = 0;
        uint32_t shape = 0;
        uint32_t index = 0;
    };

    void AddMeshes(const RendererLists& renderers);
    // Writes the part into the next entry of its shape's list: the matrix the previous collection computed stays
    // where it lies or moves down from there when neither the renderer nor its world values changed since; it is
    // computed afresh otherwise.
    void AddPart(const MeshRenderer& mesh, size_t shape);
    // Whether the entry `place` names still holds what the previous collection wrote for this renderer, with its
    // world values as they are now, while entry `at` of the shape's list is being written.
    bool Kept(const MeshRenderer& mesh, const PartPlace& place, size_t shape, size_t at) const;
    // The renderers that draw their MeshFilter's mesh, and so no shape.
    void AddFilteredMeshes(const std::vector<MeshFilter*>& filters);
    void AddLine(const LineRenderer& line);
    void AddTrail(const TrailRenderer& trail);
    // `bands` as in Instance, per world unit of the segment for its growth.
    void AddSegment(glm::vec3 from, glm::vec3 to, float width, glm::vec4 color, glm::vec2 bands = glm::vec2(0.0f));
    void AddParticles(const ParticleSystem& particles);
    void AddInterface();
    void AddImage(const Image& image, const RectTransform::Rect& rect, const RectTransform::Rect& clip, float alpha);
    // The template a model sprite names, or nullptr; a name found missing is looked up (and logged) once.
    const GameObject* ModelOf(const std::string& sprite);
    void AddModel(const GameObject& model, glm::vec4 tint, const RectTransform::Rect& area,
                  const RectTransform::Rect& clip);
    void AddText(const Text& text, const RectTransform::Rect& rect, const RectTransform::Rect& clip, float alpha,
                 float scale);
    void AddQuad(const InterfaceQuad& quad, const RectTransform::Rect& clip);

    // Each shape's list is written over from its start, so that a part standing where it stood the collection before
    // keeps its matrix in place, and one that moves down (parts before it stopped being drawn) finds its matrix
    // ahead of the entry written, still unwritten.
    std::array<std::vector<Instance>, kShapeCount> instances;
    std::array<size_t, kShapeCount> written{};  // parts written into each list in this collection
    uint32_t collection = 0;                    // the collections made, this one included
    std::vector<PartPlace> places;              // by renderer slot
    std::vector<MeshDraw> meshDraws;
    std::vector<const MeshRenderer*> drawnAsMesh;  // the renderers of `meshDraws`
    std::vector<InterfaceQuad> quads;
    std::vector<InterfaceQuad> glyphs;              // scratch for one label, kept to reuse its memory
    std::map<std::string, Ref<GameObject>> models;  // model sprites by name; an empty handle: no such template
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    bool hasCamera = false;
    float blurSize = 0;
    glm::vec2 screenSize{1.0f};
    const FontAtlas* font = nullptr;
};

}  // namespace citadel
