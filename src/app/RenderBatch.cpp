#include "app/RenderBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/color_space.hpp>
#include <glm/gtx/quaternion.hpp>

#include "app/TextLayout.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UILayout.h"

namespace citadel {
namespace {

// Translation times rotation times scale, written out: the full products cost more than the rest of a part.
glm::mat4x3 Compose(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    return {turn[0] * scale.x, turn[1] * scale.y, turn[2] * scale.z, position};
}

// Asks for the cache lines of `size` bytes at `at` without waiting for them; nullptr asks for nothing. Inlined
// always: called, it was found to have no effect and its calls were dropped with it.
[[gnu::always_inline]] inline void Prefetch(const void* at, size_t size) {
    if (!at) return;
    const auto* bytes = static_cast<const char*>(at);
    for (size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + size - 1);
}

// FNV-1a: stable across runs and machines, so that a sprite keeps its icon.
uint32_t NameHash(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// The largest square centred in `rect`: icons keep their proportions whatever the element's shape.
RectTransform::Rect CentredSquare(const RectTransform::Rect& rect) {
    const float side = std::min(rect.Size().x, rect.Size().y);
    const glm::vec2 half(side * 0.5f);
    return {rect.Center() - half, rect.Center() + half};
}

// Texts grow with the scale of their element and of the elements above it, up to the canvas.
float InterfaceScale(const GameObject& object) {
    float scale = 1;
    for (const Transform* at = &object.GetTransform(); at && !at->GetGameObject().GetComponent<Canvas>();
         at = at->GetParent())
        scale *= std::abs(at->GetLocalScale().y);
    return scale;
}

}  // namespace

void RenderBatch::Collect(const SceneManager& scenes, float aspect) {
    Clear();
    screenSize = {Screen::Width(), Screen::Height()};
    SetView(Camera::main(), aspect);
    const RendererLists& renderers = scenes.Renderers();
    AddMeshes(renderers);
    for (const LineRenderer* line : renderers.Lines())
        if (line) AddLine(*line);
    for (const TrailRenderer* trail : renderers.Trails())
        if (trail) AddTrail(*trail);
    for (const ParticleSystem* particles : renderers.ParticleSystems())
        if (particles) AddParticles(*particles);
    AddInterface();
}

const std::vector<RenderBatch::Instance>& RenderBatch::Instances(_PrimitiveShape shape) const {
    return instances[static_cast<size_t>(shape)];
}

glm::mat4 RenderBatch::WorldMatrix(const Transform& transform) { return transform.LocalToWorldMatrix(); }

// The camera looks along its +z with y up and x to its right, as a left-handed view does.
glm::mat4 RenderBatch::CameraViewProjection(const Camera& camera, float aspect) {
    const Transform& transform = camera.GetTransform();
    const glm::vec3 eye = transform.GetPosition();
    const glm::mat4 view = glm::lookAtLH(eye, eye + transform.Forward(), transform.Up());
    if (camera.orthographic) {
        const float half = camera.orthographicSize;
        return glm::orthoLH_NO(-half * aspect, half * aspect, -half, half, camera.nearClipPlane, camera.farClipPlane) *
               view;
    }
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane) *
           view;
}

float RenderBatch::IconKind(const std::string& sprite) {
    return InterfaceQuad::kFirstIcon + static_cast<float>(NameHash(sprite) % InterfaceQuad::kIconShapes);
}

// Bright and fairly saturated, so that icons read on the dark panels; the hue spreads names around the wheel.
glm::vec4 RenderBatch::IconColor(const std::string& sprite) {
    const float hue = static_cast<float>((NameHash(sprite) >> 8) % 360u);
    return {glm::rgbColor(glm::vec3(hue, 0.55f, 0.95f)), 1.0f};
}

void RenderBatch::Clear() {
    ++collection;
    written.fill(0);
    meshDraws.clear();
    drawnAsMesh.clear();
    quads.clear();
    hasCamera = false;
    viewProjection = glm::mat4(1.0f);
    blurSize = 0;
}

void RenderBatch::SetView(const Camera* camera, float aspect) {
    hasCamera = camera != nullptr;
    if (!camera) return;
    viewProjection = CameraViewProjection(*camera, aspect);
    eye = camera->GetTransform().GetPosition();
    const BlurEffect* blur = camera->GetGameObject().GetComponent<BlurEffect>();
    if (blur && blur->IsEnabled()) blurSize = std::max(blur->blurSize, 0.0f);
}

// A scene's parts lie all over the heap, and with tens of thousands of them waiting for memory was most of the time:
// each part's renderer is fetched `kAhead` parts before it is read, and the transforms are read only for the parts
// whose matrix may have changed since the previous collection. The lists end where their parts end, before the
// lines, trails and particles join the cubes.
void RenderBatch::AddMeshes(const RendererLists& renderers) {
    AddFilteredMeshes(renderers.Filters());
    const std::vector<MeshRenderer*>& meshes = renderers.Meshes();
    constexpr size_t kAhead = 8;
    const size_t count = meshes.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) Prefetch(meshes[i + kAhead], sizeof(MeshRenderer));
        const MeshRenderer* mesh = meshes[i];
        if (!mesh) continue;
        const auto shape = static_cast<size_t>(mesh->shape);
        if (shape >= instances.size()) continue;
        if (!drawnAsMesh.empty() && std::binary_search(drawnAsMesh.begin(), drawnAsMesh.end(), mesh)) continue;
        AddPart(*mesh, shape);
    }
    for (size_t shape = 0; shape < instances.size(); ++shape) instances[shape].resize(written[shape]);
}

// The colour and the order are read afresh each time; only the matrix is kept. A renderer keeps its object for
// life, so the object's slot is read only for a renderer new to its slot.
void RenderBatch::AddPart(const MeshRenderer& mesh, size_t shape) {
    if (mesh.Slot() >= places.size()) places.resize(mesh.Slot() + 1);
    PartPlace& place = places[mesh.Slot()];
    std::vector<Instance>& list = instances[shape];
    const size_t at = written[shape]++;
    const bool kept = Kept(mesh, place, shape, at);
    if (at == list.size()) list.emplace_back();
    Instance& instance = list[at];
    if (kept) {
        if (place.index != at) instance.model = list[place.index].model;
    } else {
        if (place.collection == 0 || place.generation != mesh.Generation()) {
            place.generation = mesh.Generation();
            place.objectSlot = mesh.GetGameObject().Slot();
        }
        instance.model = glm::mat4x3(WorldMatrix(mesh.GetTransform()));
        place.computedAt = Transform::ChangeCount();
    }
    instance.color = mesh.color;
    instance.sortingOrder = mesh.sortingOrder;
    instance.bands = glm::vec2(0.0f);
    place.collection = collection;
    place.shape = static_cast<uint32_t>(shape);
    place.index = static_cast<uint32_t>(at);
}

// Entries are written in order from the start of each list, so an entry at or after `at`, the one being written,
// still holds what the previous collection left there.
bool RenderBatch::Kept(const MeshRenderer& mesh, const PartPlace& place, size_t shape, size_t at) const {
    if (place.collection == 0 || place.collection + 1 != collection) return false;
    if (place.generation != mesh.Generation() || place.shape != shape) return false;
    if (place.index < at || place.index >= instances[shape].size()) return false;
    return Transform::LastChange(place.objectSlot) <= place.computedAt;
}

void RenderBatch::AddFilteredMeshes(const std::vector<MeshFilter*>& filters) {
    for (const MeshFilter* filter : filters) {
        if (!filter || !filter->sharedMesh) continue;
        const MeshRenderer* renderer = filter->GetGameObject().GetComponent<MeshRenderer>();
        if (renderer == nullptr) continue;
        drawnAsMesh.push_back(renderer);
        if (renderer->IsEnabled())
            meshDraws.push_back(
                {filter->sharedMesh,
                 {glm::mat4x3(WorldMatrix(filter->GetTransform())), renderer->color, renderer->sortingOrder}});
    }
    // Sorted, so that each part finds in a few steps whether its object draws a mesh instead.
    std::sort(drawnAsMesh.begin(), drawnAsMesh.end());
}

// The texture runs on over the line's corners: each segment starts where the one before it ended.
void RenderBatch::AddLine(const LineRenderer& line) {
    float along = line.textureOffset.x;
    for (int i = 0; i + 1 < line.GetPositionCount(); ++i) {
        glm::vec3 from = line.GetPosition(i), to = line.GetPosition(i + 1);
        if (!line.useWorldSpace) {
            from = line.GetTransform().TransformPoint(from);
            to = line.GetTransform().TransformPoint(to);
        }
        AddSegment(from, to, line.width, line.color, {along, line.textureTiling});
        along += glm::length(to - from) * line.textureTiling;
    }
}

// From the oldest point, thin, to the object itself at full width, so that the ribbon tapers away behind it.
void RenderBatch::AddTrail(const TrailRenderer& trail) {
    std::vector<glm::vec3> points;
    for (const TrailRenderer::Point& point : trail.Points()) points.push_back(point.position);
    points.push_back(trail.GetTransform().GetPosition());
    const float step = trail.width / static_cast<float>(points.size());
    for (size_t i = 0; i + 1 < points.size(); ++i)
        AddSegment(points[i], points[i + 1], step * (static_cast<float>(i) + 1.5f), trail.color);
}

void RenderBatch::AddSegment(glm::vec3 from, glm::vec3 to, float width, glm::vec4 color, glm::vec2 bands) {
    const float length = glm::length(to - from);
    if (length <= 0.0f) return;
    const glm::quat along = glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), (to - from) / length);
    instances[static_cast<size_t>(_PrimitiveShape::Cube)].push_back(
        {Compose((from + to) * 0.5f, along, {width, width, length}), color, 0, {bands.x, bands.y * length}});
}

void RenderBatch::AddParticles(const ParticleSystem& particles) {
    std::vector<Instance>& cubes = instances[static_cast<size_t>(_PrimitiveShape::Cube)];
    for (const ParticleSystem::Particle& particle : particles.Particles())
        cubes.push_back({Compose(particle.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(particles.size)),
                         particles.color});
}

// An element's image is drawn before its text, so that a label sits on its own button.
void RenderBatch::AddInterface() {
    for (const Canvas* canvas : Canvas::InDrawOrder()) {
        const float scale = canvas->ScaleFactor();
        for (const UILayout::Element& element : UILayout::Collect(*canvas)) {
            if (const Image* image = element.object->GetComponent<Image>(); image && image->IsEnabled())
                AddImage(*image, element.rect, element.clip, element.alpha);
            if (const Text* text = element.object->GetComponent<Text>(); text && text->IsEnabled())
                AddText(*text, element.rect, element.clip, element.alpha, scale * InterfaceScale(*element.object));
        }
    }
}

void RenderBatch::AddImage(const Image& image, const RectTransform::Rect& rect, const RectTransform::Rect& clip,
                           float alpha) {
    if (const GameObject* model = ModelOf(image.sprite)) {
        glm::vec4 tint = image.color;
        tint.a *= alpha;
        AddModel(*model, tint, CentredSquare(rect), clip);
        return;
    }
    const bool icon = !image.sprite.empty();
    InterfaceQuad quad;
    const RectTransform::Rect area = icon ? CentredSquare(rect) : rect;
    quad.min = area.min;
    quad.max = area.max;
    quad.color = icon ? image.color * IconColor(image.sprite) : image.color;
    quad.color.a *= alpha;
    if (icon) {
        quad.kind = IconKind(image.sprite);
        quad.uvMin = glm::vec2(-1.0f);
        quad.uvMax = glm::vec2(1.0f);
    }
    // The fill shows the left part of the image, cut like any other clip so that an icon is cut, not squeezed.
    RectTransform::Rect fill = area;
    fill.max.x = area.min.x + area.Size().x * std::clamp(image.fillAmount, 0.0f, 1.0f);
    AddQuad(quad, fill.Intersect(clip));
}

// A template is never active in a scene, so its parts are those its authored flags show.
std::vector<const MeshRenderer*> RenderBatch::ModelIconParts(const GameObject& model) {
    std::vector<const MeshRenderer*> parts;
    for (const MeshRenderer* mesh : model.GetComponentsInChildren<MeshRenderer>(true)) {
        bool shown =
            mesh->IsEnabled() && mesh->shape != _PrimitiveShape::Ring && mesh->shape != _PrimitiveShape::Shadow;
        for (const Transform* at = &mesh->GetTransform(); shown && at != nullptr; at = at->GetParent())
            shown = at->GetGameObject().IsActiveSelf();
        if (shown) parts.push_back(mesh);
    }
    return parts;
}

const GameObject* RenderBatch::ModelOf(const std::string& sprite) {
    if (!sprite.starts_with(modelSprite)) return nullptr;
    auto found = models.find(sprite);
    if (found == models.end())
        found = models.emplace(sprite, Content::GetTemplate(sprite.substr(std::string(modelSprite).size()))).first;
    return found->second.Get();
}

// The model seen from the front, each drawn part the box of its shape flattened to the rectangle it covers (a disc
// for a sphere, a triangle for a cone or a pyramid), farther parts first, the whole fitted into the icon's square.
// Parts on the ground (rings, shadows) are left out. Each part is drawn over a darker copy of itself a little larger,
// so that parts of one colour stay apart and the model reads on any panel.
void RenderBatch::AddModel(const GameObject& model, glm::vec4 tint, const RectTransform::Rect& area,
                           const RectTransform::Rect& clip) {
    struct Part {
        float depth;
        glm::vec2 min, max;
        float kind;
        glm::vec4 color;
    };
    std::vector<Part> parts;
    glm::vec2 low(1e9f), high(-1e9f);
    const glm::mat4 toModel = glm::inverse(WorldMatrix(model.GetTransform()));
    for (const MeshRenderer* mesh : ModelIconParts(model)) {
        const glm::mat4 matrix = toModel * WorldMatrix(mesh->GetTransform());
        const bool tall = mesh->shape == _PrimitiveShape::Cylinder || mesh->shape == _PrimitiveShape::Capsule;
        const glm::vec3 half(0.5f, tall ? 1.0f : 0.5f, 0.5f);
        Part part{glm::vec3(matrix[3]).z, glm::vec2(1e9f), glm::vec2(-1e9f), InterfaceQuad::kPlain, mesh->color * tint};
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1 ? 1 : -1) * half.x, (corner & 2 ? 1 : -1) * half.y,
                                  (corner & 4 ? 1 : -1) * half.z);
            const glm::vec2 seen(matrix * glm::vec4(local, 1.0f));
            part.min = glm::min(part.min, seen);
            part.max = glm::max(part.max, seen);
        }
        if (mesh->shape == _PrimitiveShape::Sphere) part.kind = InterfaceQuad::kFirstIcon;
        if (mesh->shape == _PrimitiveShape::Cone || mesh->shape == _PrimitiveShape::Pyramid)
            part.kind = InterfaceQuad::kFirstIcon + 3;
        low = glm::min(low, part.min);
        high = glm::max(high, part.max);
        parts.push_back(part);
    }
    if (parts.empty()) return;
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.depth > b.depth; });
    const glm::vec2 size = glm::max(high - low, glm::vec2(1e-4f));
    const float scale = 0.9f * std::min(area.Size().x / size.x, area.Size().y / size.y);
    const glm::vec2 offset = area.Center() - (low + high) * 0.5f * scale;
    const float edge = std::max(1.0f, 0.02f * area.Size().x);
    for (const Part& part : parts) {
        InterfaceQuad quad;
        quad.kind = part.kind;
        quad.uvMin = glm::vec2(part.kind == InterfaceQuad::kPlain ? 0.0f : -1.0f);
        quad.uvMax = glm::vec2(1.0f);
        quad.min = offset + part.min * scale;
        quad.max = offset + part.max * scale;
        if (part.kind == InterfaceQuad::kPlain) {
            InterfaceQuad outline = quad;
            outline.min -= edge;
            outline.max += edge;
            outline.color = glm::vec4(glm::vec3(part.color) * 0.45f, part.color.a);
            AddQuad(outline, clip);
        }
        quad.color = part.color;
        AddQuad(quad, clip);
    }
}

void RenderBatch::AddText(const Text& text, const RectTransform::Rect& rect, const RectTransform::Rect& clip,
                          float alpha, float scale) {
    if (!font || text.text.empty()) return;
    glm::vec4 color = text.color;
    color.a *= alpha;
    glyphs.clear();
    TextLayout(*font, {static_cast<float>(text.fontSize) * scale, text.alignment, color}).Lay(text.text, rect, glyphs);
    for (const InterfaceQuad& glyph : glyphs) AddQuad(glyph, clip);
}

void RenderBatch::AddQuad(const InterfaceQuad& quad, const RectTransform::Rect& clip) {
    const InterfaceQuad clipped = quad.ClippedTo(clip);
    if (!clipped.IsEmpty()) quads.push_back(clipped);
}

}  // namespace citadel
