#pragma once

#include <array>
#include <string>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "app/RenderBatch.h"

namespace citadel {

// Draws a RenderBatch with OpenGL: the world with one instanced draw per primitive shape, then the interface
// rectangles in one instanced draw on top. Text is not drawn yet. Needs a current OpenGL 3.3 context for its
// whole life.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Builds the programs and buffers; returns why it could not, or an empty string.
    std::string Init();
    // `drawableSize` is the framebuffer in pixels, `screenSize` the screen the batch's rectangles are given in.
    void Draw(const RenderBatch& batch, glm::ivec2 drawableSize, glm::vec2 screenSize);

private:
    struct Shape {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint instanceBuffer = 0;
        GLsizei vertexCount = 0;
    };

    void InitShape(Shape& shape, _PrimitiveShape primitive);
    void InitInterface();
    void DrawWorld(const RenderBatch& batch);
    void DrawInterface(const RenderBatch& batch, glm::vec2 screenSize);

    std::array<Shape, RenderBatch::kShapeCount> shapes{};
    Shape interface {};
    GLuint worldProgram = 0;
    GLuint interfaceProgram = 0;
};

}  // namespace citadel
