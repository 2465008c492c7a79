#include "app/RenderBatch.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UILayout.h"

namespace citadel {
namespace {

glm::mat4 Compose(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

// The part of `rect` inside `clip`; empty (max not above min) when they do not overlap.
RenderBatch::Quad Clipped(const RectTransform::Rect& rect, const RectTransform::Rect& clip, glm::vec4 color) {
    return {glm::max(rect.min, clip.min), glm::min(rect.max, clip.max), color};
}

bool IsEmpty(const RenderBatch::Quad& quad) {
    return quad.max.x <= quad.min.x || quad.max.y <= quad.min.y || quad.color.a <= 0.0f;
}

}  // namespace

void RenderBatch::Collect(const SceneManager& scenes, float aspect) {
    Clear();
    const Camera* camera = Camera::main();
    hasCamera = camera != nullptr;
    if (hasCamera) viewProjection = CameraViewProjection(*camera, aspect);
    AddMeshes(scenes);
    for (const LineRenderer* line : scenes.FindObjectsOfType<LineRenderer>())
        if (line->IsEnabled()) AddLine(*line);
    for (const ParticleSystem* particles : scenes.FindObjectsOfType<ParticleSystem>())
        if (particles->IsEnabled()) AddParticles(*particles);
    AddInterface();
}

const std::vector<RenderBatch::Instance>& RenderBatch::Instances(_PrimitiveShape shape) const {
    return instances[static_cast<size_t>(shape)];
}

glm::mat4 RenderBatch::WorldMatrix(const Transform& transform) {
    const glm::mat4 local =
        Compose(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
    const Transform* parent = transform.GetParent();
    return parent ? WorldMatrix(*parent) * local : local;
}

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

void RenderBatch::Clear() {
    for (std::vector<Instance>& list : instances) list.clear();
    quads.clear();
    hasCamera = false;
    viewProjection = glm::mat4(1.0f);
}

void RenderBatch::AddMeshes(const SceneManager& scenes) {
    for (const MeshRenderer* mesh : scenes.FindObjectsOfType<MeshRenderer>()) {
        const auto shape = static_cast<size_t>(mesh->shape);
        if (!mesh->IsEnabled() || shape >= instances.size()) continue;
        instances[shape].push_back({WorldMatrix(mesh->GetTransform()), mesh->color});
    }
}

void RenderBatch::AddLine(const LineRenderer& line) {
    for (int i = 0; i + 1 < line.GetPositionCount(); ++i) {
        glm::vec3 from = line.GetPosition(i), to = line.GetPosition(i + 1);
        if (!line.useWorldSpace) {
            from = line.GetTransform().TransformPoint(from);
            to = line.GetTransform().TransformPoint(to);
        }
        AddSegment(from, to, line.width, line.color);
    }
}

void RenderBatch::AddSegment(glm::vec3 from, glm::vec3 to, float width, glm::vec4 color) {
    const float length = glm::length(to - from);
    if (length <= 0.0f) return;
    const glm::quat along = glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), (to - from) / length);
    instances[static_cast<size_t>(_PrimitiveShape::Cube)].push_back(
        {Compose((from + to) * 0.5f, along, {width, width, length}), color});
}

void RenderBatch::AddParticles(const ParticleSystem& particles) {
    std::vector<Instance>& cubes = instances[static_cast<size_t>(_PrimitiveShape::Cube)];
    for (const ParticleSystem::Particle& particle : particles.Particles())
        cubes.push_back({Compose(particle.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(particles.size)),
                         particles.color});
}

void RenderBatch::AddInterface() {
    for (const Canvas* canvas : Canvas::InDrawOrder()) {
        for (const UILayout::Element& element : UILayout::Collect(*canvas)) {
            const Image* image = element.object->GetComponent<Image>();
            if (!image || !image->IsEnabled()) continue;
            RectTransform::Rect rect = element.rect;
            rect.max.x = rect.min.x + rect.Size().x * std::clamp(image->fillAmount, 0.0f, 1.0f);
            const Quad quad = Clipped(rect, element.clip, {glm::vec3(image->color), image->color.a * element.alpha});
            if (!IsEmpty(quad)) quads.push_back(quad);
        }
    }
}

}  // namespace citadel
