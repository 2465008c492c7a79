#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/PrimitiveMesh.h"
#include "app/Shaders.h"

namespace citadel {
namespace {

constexpr glm::vec3 kSkyColor{0.55f, 0.7f, 0.85f};
// The sun: high, from the right and behind the usual view, so that the faces the camera sees are lit.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
// The blur size is given in pixels of a 1080-pixel-high screen; this many of them make one standard deviation,
// so that the perk menu's size of 2 leaves the battle clearly soft behind it.
constexpr float kBlurSpread = 3.0f;
constexpr float kReferenceHeight = 1080.0f;
// Taps on each side of a blur pass; wider blurs space their taps out and let linear filtering fill between.
constexpr int kMaxBlurRadius = 24;

void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

void FloatAttribute(GLuint location, GLint components, GLsizei stride, size_t offset, bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

// Alpha this close to 1 is drawn solid: rounding in authored colours should not cost a blended draw.
constexpr float kOpaque = 0.999f;

bool IsSeeThrough(const RenderBatch::Instance& instance) { return instance.color.a < kOpaque; }

template <class T>
void Upload(GLuint buffer, const T* items, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(T)), items, GL_STREAM_DRAW);
}

template <class T>
void Upload(GLuint buffer, const std::vector<T>& items) {
    Upload(buffer, items.data(), items.size());
}

void BindTarget(GLuint target, glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
}

void ClearToSky() {
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

Renderer::~Renderer() {
    for (Shape& shape : shapes) Release(shape);
    for (MeshBuffers& buffers : meshBuffers) Release(buffers.shape);
    Release(interface);
    glDeleteVertexArrays(1, &emptyVertexArray);
    glDeleteTextures(1, &fontTexture);
    glDeleteProgram(worldProgram);
    glDeleteProgram(interfaceProgram);
    glDeleteProgram(blurProgram);
}

std::string Renderer::Init() {
    if (std::string error = InitPrograms(); !error.empty()) return error;
    for (size_t i = 0; i < shapes.size(); ++i)
        InitShape(shapes[i], PrimitiveMesh::Build(static_cast<_PrimitiveShape>(i)));
    InitInterface();
    glGenVertexArrays(1, &emptyVertexArray);
    font = FontAtlas::LoadSystemFont();
    if (font) InitFontTexture();
    return "";
}

std::string Renderer::InitPrograms() {
    std::string error;
    worldProgram = Shaders::Link(Shaders::kWorldVertex, Shaders::kWorldFragment, error);
    if (!worldProgram) return "world " + error;
    interfaceProgram = Shaders::Link(Shaders::kInterfaceVertex, Shaders::kInterfaceFragment, error);
    if (!interfaceProgram) return "interface " + error;
    blurProgram = Shaders::Link(Shaders::kFullScreenVertex, Shaders::kBlurFragment, error);
    if (!blurProgram) return "blur " + error;
    return "";
}

void Renderer::InitShape(Shape& shape, const std::vector<PrimitiveMesh::Vertex>& vertices) {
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
        FloatAttribute(2 + column, 3, kInstance, offsetof(RenderBatch::Instance, model) + column * sizeof(glm::vec3),
                       true);
    FloatAttribute(6, 4, kInstance, offsetof(RenderBatch::Instance, color), true);
    FloatAttribute(7, 2, kInstance, offsetof(RenderBatch::Instance, bands), true);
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
    constexpr auto kQuad = static_cast<GLsizei>(sizeof(InterfaceQuad));
    FloatAttribute(1, 4, kQuad, offsetof(InterfaceQuad, min), true);
    FloatAttribute(2, 4, kQuad, offsetof(InterfaceQuad, uvMin), true);
    FloatAttribute(3, 4, kQuad, offsetof(InterfaceQuad, color), true);
    FloatAttribute(4, 1, kQuad, offsetof(InterfaceQuad, kind), true);
    glBindVertexArray(0);
}

void Renderer::InitFontTexture() {
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->Size().x, font->Size().y, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::Release(Shape& shape) {
    glDeleteVertexArrays(1, &shape.vertexArray);
    glDeleteBuffers(1, &shape.vertexBuffer);
    glDeleteBuffers(1, &shape.instanceBuffer);
}

void Renderer::Draw(const RenderBatch& batch, GLuint target, glm::ivec2 targetSize) {
    if (batch.HasCamera() && batch.BlurSize() > 0.0f) {
        DrawBlurredWorld(batch, target, targetSize);
    } else {
        BindTarget(target, targetSize);
        ClearToSky();
        if (batch.HasCamera()) DrawWorld(batch);
    }
    DrawInterface(batch);
}

// Solid parts first; then the see-through ones (fading effects, trails) blended over them, writing no depth so
// that they do not hide one another. At most two draws a shape, whatever the number of units.
ScreenImage Renderer::ReadWindow(glm::ivec2 size) {
    ScreenImage image{size.x, size.y, std::vector<uint8_t>(static_cast<size_t>(size.x) * size.y * 3)};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

void Renderer::DrawWorld(const RenderBatch& batch) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // quads are seen from both sides
    glDisable(GL_BLEND);
    glUseProgram(worldProgram);
    glUniformMatrix4fv(glGetUniformLocation(worldProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(batch.ViewProjection()));
    glUniform3fv(glGetUniformLocation(worldProgram, "uLightDirection"), 1, glm::value_ptr(kLightDirection));
    glUniform3fv(glGetUniformLocation(worldProgram, "uEye"), 1, glm::value_ptr(batch.Eye()));
    glUniform1i(glGetUniformLocation(worldProgram, "uShadow"), 0);
    DrawSolid(batch);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawShadows(batch);
    DrawSeeThrough(batch);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ReleaseUndrawnMeshes();
}

// Shadows lie on the ground under everything else that is see-through, and darken it whatever their alpha.
void Renderer::DrawShadows(const RenderBatch& batch) {
    const std::vector<RenderBatch::Instance>& instances = batch.Instances(_PrimitiveShape::Shadow);
    if (instances.empty()) return;
    glUniform1i(glGetUniformLocation(worldProgram, "uShadow"), 1);
    const Shape& shape = shapes[static_cast<size_t>(_PrimitiveShape::Shadow)];
    Upload(shape.instanceBuffer, instances);
    DrawInstances(shape, static_cast<GLsizei>(instances.size()));
    glUniform1i(glGetUniformLocation(worldProgram, "uShadow"), 0);
}

void Renderer::DrawSolid(const RenderBatch& batch) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (static_cast<_PrimitiveShape>(i) == _PrimitiveShape::Shadow) continue;
        const std::vector<RenderBatch::Instance>& solid = SolidOf(batch.Instances(static_cast<_PrimitiveShape>(i)));
        if (solid.empty()) continue;
        Upload(shapes[i].instanceBuffer, solid);
        DrawInstances(shapes[i], static_cast<GLsizei>(solid.size()));
    }
    for (const RenderBatch::MeshDraw& draw : batch.MeshDraws())
        if (!IsSeeThrough(draw.instance)) DrawMesh(draw);
}

// See-through parts write no depth, so what is drawn later covers what was drawn before: the sorting order decides.
// Gathered shape by shape and sorted stably, equal orders keep the shape order the solid pass has too.
void Renderer::DrawSeeThrough(const RenderBatch& batch) {
    layered.clear();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (static_cast<_PrimitiveShape>(i) == _PrimitiveShape::Shadow) continue;
        for (const RenderBatch::Instance& instance : batch.Instances(static_cast<_PrimitiveShape>(i)))
            if (IsSeeThrough(instance)) layered.push_back({instance.sortingOrder, i, &instance});
    }
    for (size_t m = 0; m < batch.MeshDraws().size(); ++m) {
        const RenderBatch::Instance& instance = batch.MeshDraws()[m].instance;
        if (IsSeeThrough(instance)) layered.push_back({instance.sortingOrder, shapes.size() + m, &instance});
    }
    const auto byOrder = [](const Layered& a, const Layered& b) { return a.sortingOrder < b.sortingOrder; };
    if (!std::is_sorted(layered.begin(), layered.end(), byOrder))
        std::stable_sort(layered.begin(), layered.end(), byOrder);
    for (size_t run = 0; run < layered.size();) {
        const Layered& head = layered[run];
        if (head.slot >= shapes.size()) {
            DrawMesh(batch.MeshDraws()[head.slot - shapes.size()]);
            ++run;
            continue;
        }
        size_t end = run;
        while (end < layered.size() && layered[end].slot == head.slot && layered[end].sortingOrder == head.sortingOrder)
            ++end;
        // The run's instances keep their order in the shape's list, so a run whose first and last lie as far apart
        // as it is long lies together there (a whole list, or a stretch of one order) and is uploaded in place; only
        // a run gathered from across the list is copied.
        const size_t count = end - run;
        const RenderBatch::Instance* first = layered[run].instance;
        if (layered[end - 1].instance != first + (count - 1)) {
            selected.clear();
            for (size_t at = run; at < end; ++at) selected.push_back(*layered[at].instance);
            first = selected.data();
        }
        Upload(shapes[head.slot].instanceBuffer, first, count);
        DrawInstances(shapes[head.slot], static_cast<GLsizei>(count));
        run = end;
    }
}

// Most shapes have no see-through instance: their list is drawn as it is, without a copy.
const std::vector<RenderBatch::Instance>& Renderer::SolidOf(const std::vector<RenderBatch::Instance>& instances) {
    if (std::none_of(instances.begin(), instances.end(), IsSeeThrough)) return instances;
    selected.clear();
    std::copy_if(instances.begin(), instances.end(), std::back_inserter(selected),
                 [](const RenderBatch::Instance& instance) { return !IsSeeThrough(instance); });
    return selected;
}

void Renderer::DrawMesh(const RenderBatch::MeshDraw& draw) {
    const Shape& shape = BuffersOf(draw.mesh);
    if (shape.vertexCount == 0) return;
    selected.assign(1, draw.instance);
    Upload(shape.instanceBuffer, selected);
    DrawInstances(shape, 1);
}

// A mesh is built into buffers the first time it is drawn and kept while it is drawn: a combined model is made
// once and drawn every frame.
const Renderer::Shape& Renderer::BuffersOf(const std::shared_ptr<const Mesh>& mesh) {
    auto found = std::find_if(meshBuffers.begin(), meshBuffers.end(),
                              [&](const MeshBuffers& buffers) { return buffers.mesh == mesh; });
    if (found == meshBuffers.end()) {
        found = meshBuffers.insert(meshBuffers.end(), MeshBuffers{mesh, {}, false});
        InitShape(found->shape, PrimitiveMesh::Build(*mesh));
    }
    found->drawn = true;
    return found->shape;
}

void Renderer::ReleaseUndrawnMeshes() {
    for (MeshBuffers& buffers : meshBuffers)
        if (!buffers.drawn) Release(buffers.shape);
    std::erase_if(meshBuffers, [](const MeshBuffers& buffers) { return !buffers.drawn; });
    for (MeshBuffers& buffers : meshBuffers) buffers.drawn = false;
}

void Renderer::DrawInstances(const Shape& shape, GLsizei count) {
    glBindVertexArray(shape.vertexArray);
    glDrawArraysInstanced(GL_TRIANGLES, 0, shape.vertexCount, count);
}

void Renderer::DrawBlurredWorld(const RenderBatch& batch, GLuint target, glm::ivec2 targetSize) {
    // A driver that refuses the framebuffers still gets the world, only sharp.
    if (!sharp.Resize(targetSize).empty() || !across.Resize(targetSize).empty()) {
        BindTarget(target, targetSize);
        ClearToSky();
        DrawWorld(batch);
        return;
    }
    sharp.Bind();
    ClearToSky();
    DrawWorld(batch);
    const float sigma = batch.BlurSize() * kBlurSpread * static_cast<float>(targetSize.y) / kReferenceHeight;
    const float spacing = std::max(1.0f, std::ceil(3.0f * sigma) / kMaxBlurRadius);
    const int radius = std::clamp(static_cast<int>(std::ceil(3.0f * sigma / spacing)), 1, kMaxBlurRadius);
    const glm::vec2 texel = 1.0f / glm::vec2(targetSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    across.Bind();
    BlurPass(sharp.Texture(), {texel.x * spacing, 0.0f}, sigma / spacing, radius);
    BindTarget(target, targetSize);
    BlurPass(across.Texture(), {0.0f, texel.y * spacing}, sigma / spacing, radius);
}

void Renderer::BlurPass(GLuint source, glm::vec2 step, float sigma, int radius) {
    glUseProgram(blurProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(glGetUniformLocation(blurProgram, "uImage"), 0);
    glUniform2f(glGetUniformLocation(blurProgram, "uStep"), step.x, step.y);
    glUniform1f(glGetUniformLocation(blurProgram, "uSigma"), std::max(sigma, 0.01f));
    glUniform1i(glGetUniformLocation(blurProgram, "uRadius"), radius);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void Renderer::DrawInterface(const RenderBatch& batch) {
    if (batch.Quads().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour blends over what is below; the picture's own alpha stays opaque, so that screenshots are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(interfaceProgram);
    glUniform2f(glGetUniformLocation(interfaceProgram, "uScreenSize"), batch.ScreenSize().x, batch.ScreenSize().y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glUniform1i(glGetUniformLocation(interfaceProgram, "uFont"), 0);
    Upload(interface.instanceBuffer, batch.Quads());
    DrawInstances(interface, static_cast<GLsizei>(batch.Quads().size()));
    glBindVertexArray(0);
}

}  // namespace citadel
