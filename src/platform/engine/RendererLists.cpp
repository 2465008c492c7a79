/*
 * Files each component in the vector of its kind and notes its position in the component's
 * rendererIndex, so that removal needs no search. Add and Remove both reach the right vector
 * through WithListOf, which asks KindOf. Remove only nulls the entry, which keeps the other
 * indexes valid until CloseGaps compacts the vectors and renumbers what moved.
 */
#include "platform/engine/RendererLists.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/TrailRenderer.h"

namespace citadel {

void RendererLists::Add(Component& component) {
    WithListOf(component, [&](auto& list) { Append(list, component); });
}

void RendererLists::Remove(Component& component) {
    WithListOf(component, [&](auto& list) { Clear(list, component); });
}

void RendererLists::CloseGaps() {
    CloseGaps(meshes);
    CloseGaps(filters);
    CloseGaps(lines);
    CloseGaps(trails);
    CloseGaps(particleSystems);
}

RendererLists::_Kind RendererLists::KindOf(Component& component) {
    const ComponentTypeId id = component.TypeId();
    // Unknown marks a class not looked up yet, while None is a final answer, so classes without a
    // list are cast only once too.
    if (id >= kinds.size()) kinds.resize(id + 1, _Kind::Unknown);
    _Kind& kind = kinds[id];
    if (kind != _Kind::Unknown) return kind;
    if (ComponentCast<MeshRenderer>::From(&component))
        kind = _Kind::Mesh;
    else if (ComponentCast<MeshFilter>::From(&component))
        kind = _Kind::Filter;
    else if (ComponentCast<LineRenderer>::From(&component))
        kind = _Kind::Line;
    else if (ComponentCast<TrailRenderer>::From(&component))
        kind = _Kind::Trail;
    else if (ComponentCast<ParticleSystem>::From(&component))
        kind = _Kind::Particles;
    else
        kind = _Kind::None;
    return kind;
}

template <class Visit>
void RendererLists::WithListOf(Component& component, Visit&& visit) {
    switch (KindOf(component)) {
        case _Kind::Mesh:
            return visit(meshes);
        case _Kind::Filter:
            return visit(filters);
        case _Kind::Line:
            return visit(lines);
        case _Kind::Trail:
            return visit(trails);
        case _Kind::Particles:
            return visit(particleSystems);
        case _Kind::Unknown:
        case _Kind::None:
            return;
    }
}

template <class T>
void RendererLists::Append(std::vector<T*>& list, Component& component) {
    // The size before the push is the new entry's index. A component must be removed before it is
    // added again, or its first entry would be out of Clear's reach.
    component.rendererIndex = list.size();
    list.push_back(ComponentCast<T>::From(&component));
}

template <class T>
void RendererLists::Clear(std::vector<T*>& list, const Component& component) {
    const size_t index = component.rendererIndex;
    // The entry must still hold this component: after a first removal and CloseGaps, the same
    // index may belong to another one, which a repeated removal must not clear.
    if (index < list.size() && list[index] == &component) list[index] = nullptr;
}

template <class T>
void RendererLists::CloseGaps(std::vector<T*>& list) {
    const auto firstGap = std::find(list.begin(), list.end(), nullptr);
    if (firstGap == list.end()) return;
    // Only the entries behind the first gap move.
    const auto from = static_cast<size_t>(firstGap - list.begin());
    std::erase(list, nullptr);
    // From [A, null, B, null, C] the erase leaves [A, B, C] in order; the first gap was at 1, so B
    // becomes 1 and C becomes 2 while A keeps 0.
    for (size_t i = from; i < list.size(); ++i) list[i]->rendererIndex = i;
}

}  // namespace citadel
