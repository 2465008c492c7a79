#include "app/Renderer.h"

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/PrimitiveMesh.h"
#include "app/Shaders.h"

namespace citadel {
namespace {

constexpr glm::vec3 kSkyColor{0.55f, 0.7f, 0.85f};

void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

void FloatAttribute(GLuint location, GLint components, GLsizei stride, size_t offset, bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

template <class T>
void Upload(GLuint buffer, const std::vector<T>& items) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_STREAM_DRAW);
}

}  // namespace

Renderer::~Renderer() {
    for (Shape& shape : shapes) {
        glDeleteVertexArrays(1, &shape.vertexArray);
        glDeleteBuffers(1, &shape.vertexBuffer);
        glDeleteBuffers(1, &shape.instanceBuffer);
    }
    glDeleteVertexArrays(1, &interface.vertexArray);
    glDeleteBuffers(1, &interface.vertexBuffer);
    glDeleteBuffers(1, &interface.instanceBuffer);
    glDeleteProgram(worldProgram);
    glDeleteProgram(interfaceProgram);
}

std::string Renderer::Init() {
    std::string error;
    worldProgram = Shaders::Link(Shaders::kWorldVertex, Shaders::kWorldFragment, error);
    if (!worldProgram) return "world " + error;
    interfaceProgram = Shaders::Link(Shaders::kInterfaceVertex, Shaders::kInterfaceFragment, error);
    if (!interfaceProgram) return "interface " + error;
    for (size_t i = 0; i < shapes.size(); ++i) InitShape(shapes[i], static_cast<_PrimitiveShape>(i));
    InitInterface();
    return "";
}

void Renderer::InitShape(Shape& shape, _PrimitiveShape primitive) {
    const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(primitive);
    shape.vertexCount = static_cast<GLsizei>(vertices.size());
    glGenVertexArrays(1, &shape.vertexArray);
    glGenBuffers(1, &shape.vertexBuffer);
    glGenBuffers(1, &shape.instanceBuffer);
    glBindVertexArray(shape.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    constexpr auto kVertex = static_cast<GLsizei>(sizeof(PrimitiveMesh::Vertex));
    FloatAttribute(0, 3, kVertex, offsetof(PrimitiveMesh::Vertex, position), false);
    FloatAttribute(1, 3, kVertex, offsetof(PrimitiveMesh::Vertex, normal), false);
    glBindBuffer(GL_ARRAY_BUFFER, shape.instanceBuffer);
    constexpr auto kInstance = static_cast<GLsizei>(sizeof(RenderBatch::Instance));
    for (GLuint column = 0; column < 4; ++column)
        FloatAttribute(2 + column, 4, kInstance, offsetof(RenderBatch::Instance, model) + column * sizeof(glm::vec4),
                       true);
    FloatAttribute(6, 4, kInstance, offsetof(RenderBatch::Instance, color), true);
    glBindVertexArray(0);
}

void Renderer::InitInterface() {
    const std::vector<glm::vec2> corners{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    interface.vertexCount = static_cast<GLsizei>(corners.size());
    glGenVertexArrays(1, &interface.vertexArray);
    glGenBuffers(1, &interface.vertexBuffer);
    glGenBuffers(1, &interface.instanceBuffer);
    glBindVertexArray(interface.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, interface.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec2)), corners.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 2, sizeof(glm::vec2), 0, false);
    glBindBuffer(GL_ARRAY_BUFFER, interface.instanceBuffer);
    constexpr auto kQuad = static_cast<GLsizei>(sizeof(RenderBatch::Quad));
    FloatAttribute(1, 4, kQuad, offsetof(RenderBatch::Quad, min), true);
    FloatAttribute(2, 4, kQuad, offsetof(RenderBatch::Quad, color), true);
    glBindVertexArray(0);
}

void Renderer::Draw(const RenderBatch& batch, glm::ivec2 drawableSize, glm::vec2 screenSize) {
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (batch.HasCamera()) DrawWorld(batch);
    DrawInterface(batch, screenSize);
}

void Renderer::DrawWorld(const RenderBatch& batch) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // quads are seen from both sides
    glDisable(GL_BLEND);
    glUseProgram(worldProgram);
    glUniformMatrix4fv(glGetUniformLocation(worldProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(batch.ViewProjection()));
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
    glUniform3fv(glGetUniformLocation(worldProgram, "uLightDirection"), 1, glm::value_ptr(light));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const std::vector<RenderBatch::Instance>& instances = batch.Instances(static_cast<_PrimitiveShape>(i));
        if (instances.empty()) continue;
        Upload(shapes[i].instanceBuffer, instances);
        glBindVertexArray(shapes[i].vertexArray);
        glDrawArraysInstanced(GL_TRIANGLES, 0, shapes[i].vertexCount, static_cast<GLsizei>(instances.size()));
    }
    glBindVertexArray(0);
}

void Renderer::DrawInterface(const RenderBatch& batch, glm::vec2 screenSize) {
    if (batch.Quads().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(interfaceProgram);
    glUniform2f(glGetUniformLocation(interfaceProgram, "uScreenSize"), screenSize.x, screenSize.y);
    Upload(interface.instanceBuffer, batch.Quads());
    glBindVertexArray(interface.vertexArray);
    glDrawArraysInstanced(GL_TRIANGLES, 0, interface.vertexCount, static_cast<GLsizei>(batch.Quads().size()));
    glBindVertexArray(0);
}

}  // namespace citadel
