#pragma once

#include <cstdint>
#include <vector>

namespace citadel {

class Component;
class LineRenderer;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

// The live (active and enabled) renderers of the loaded scenes, one list per kind the front end draws (and the mesh
// filters, whose meshes their objects' renderers draw), kept up to
// date as components become live and stop being so: a frame's render data is read from these lists instead of a
// walk of every object of every scene, which was most of a frame with tens of thousands of parts. Each list keeps
// the order its renderers became live, so that parts blended over one another are drawn in the same order frame
// after frame. A renderer that stops leaves a gap (nullptr) until `CloseGaps`, which the engine calls at the end of
// every frame; readers skip the gaps.
class RendererLists {
public:
    // Components of other kinds are ignored by both.
    void Add(Component& component);
    void Remove(Component& component);
    void CloseGaps();

    const std::vector<MeshRenderer*>& Meshes() const { return meshes; }
    const std::vector<MeshFilter*>& Filters() const { return filters; }
    const std::vector<LineRenderer*>& Lines() const { return lines; }
    const std::vector<TrailRenderer*>& Trails() const { return trails; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }

private:
    enum class _Kind : uint8_t { Unknown = 0, None = 1, Mesh = 2, Filter = 3, Line = 4, Trail = 5, Particles = 6 };

    // Found once per component class and kept by its type id, so that pooled objects coming and going cost no cast.
    _Kind KindOf(Component& component);
    // Calls `visit` with the list of the component's kind; nothing for components of other kinds.
    template <class Visit>
    void WithListOf(Component& component, Visit&& visit);
    template <class T>
    static void Append(std::vector<T*>& list, Component& component);
    template <class T>
    static void Clear(std::vector<T*>& list, const Component& component);
    template <class T>
    static void CloseGaps(std::vector<T*>& list);

    std::vector<MeshRenderer*> meshes;
    std::vector<MeshFilter*> filters;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<_Kind> kinds;  // by component type id
};

}  // namespace citadel
