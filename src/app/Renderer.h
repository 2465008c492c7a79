#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "app/FontAtlas.h"
#include "app/Framebuffer.h"
#include "app/PrimitiveMesh.h"
#include "app/RenderBatch.h"
#include "platform/engine/Screen.h"

namespace citadel {

// Draws a RenderBatch with OpenGL: the world (scenes bring their own ground) with one instanced draw per primitive
// shape, blurred through two framebuffers when the batch asks for it, then the interface (rectangles, icons and texts)
// in one instanced draw on top. Needs a current OpenGL 3.3 context for its whole life.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Builds the programs, buffers and the font atlas; returns why it could not, or an empty string. A machine
    // without the font is no failure: texts are then left out.
    std::string Init();
    // The atlas texts are to be set in (`RenderBatch::SetFont`); nullptr without a font.
    const FontAtlas* Font() const { return font.get(); }
    // Draws into the framebuffer `target` (0: the window's) of `targetSize` pixels.
    void Draw(const RenderBatch& batch, GLuint target, glm::ivec2 targetSize);
    // The window's frame as last drawn, before it is presented.
    static ScreenImage ReadWindow(glm::ivec2 size);

private:
    struct Shape {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint instanceBuffer = 0;
        GLsizei vertexCount = 0;
    };

    // The buffers of a mesh drawn by a MeshFilter, kept while frames draw it.
    struct MeshBuffers {
        std::shared_ptr<const Mesh> mesh;
        Shape shape;
        bool drawn = false;  // in the frame being drawn
    };
    // One see-through draw in waiting: an instance of a shape (`slot` < kShapeCount) or the mesh draw
    // `slot` − kShapeCount.
    struct Layered {
        int32_t sortingOrder;
        size_t slot;
        const RenderBatch::Instance* instance;
    };

    std::string InitPrograms();
    static void InitShape(Shape& shape, const std::vector<PrimitiveMesh::Vertex>& vertices);
    void InitInterface();
    void InitFontTexture();
    static void Release(Shape& shape);

    void DrawWorld(const RenderBatch& batch);
    // The batch's solid instances, one draw per shape, and its solid meshes, one draw each.
    void DrawSolid(const RenderBatch& batch);
    // The see-through instances and meshes in ascending sorting order; one draw per run of one shape in one order.
    void DrawSeeThrough(const RenderBatch& batch);
    // The solid ones of `instances`, in their order.
    const std::vector<RenderBatch::Instance>& SolidOf(const std::vector<RenderBatch::Instance>& instances);
    void DrawMesh(const RenderBatch::MeshDraw& draw);
    const Shape& BuffersOf(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes the last frame did not draw.
    void ReleaseUndrawnMeshes();
    void DrawShadows(const RenderBatch& batch);
    void DrawInstances(const Shape& shape, GLsizei count);
    // The world drawn sharp into `sharp`, then blurred across into `across` and down into the target.
    void DrawBlurredWorld(const RenderBatch& batch, GLuint target, glm::ivec2 targetSize);
    void BlurPass(GLuint source, glm::vec2 step, float sigma, int radius);
    void DrawInterface(const RenderBatch& batch);

    std::array<Shape, RenderBatch::kShapeCount> shapes{};
    // One pass's instances of one shape where the shape's list mixes solid and see-through ones, kept to reuse its
    // memory.
    std::vector<RenderBatch::Instance> selected;
    std::vector<Layered> layered;  // the see-through pass's draws, kept to reuse its memory
    std::vector<MeshBuffers> meshBuffers;
    Shape interface {};
    GLuint emptyVertexArray = 0;  // full-screen passes make their vertices in the shader, but GL wants one bound
    GLuint worldProgram = 0;
    GLuint interfaceProgram = 0;
    GLuint blurProgram = 0;
    std::unique_ptr<FontAtlas> font;
    GLuint fontTexture = 0;
    Framebuffer sharp;
    Framebuffer across;
};

}  // namespace citadel
