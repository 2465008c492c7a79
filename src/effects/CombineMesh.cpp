/*
 * Bakes the meshes below an object into one when it starts. The order matters: MoveChildrenToWorld
 * first puts the object at the origin, then each part's matrix is read, and the saved rotation
 * comes back only after the merge, so that it isn't baked in as well.
 */
#include "effects/CombineMesh.h"

#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(CombineMesh);

void CombineMesh::Start() {
    Transform& transform = GetTransform();
    const glm::quat rotation = transform.GetLocalRotation();
    MoveChildrenToWorld();
    MeshRenderer& own = GetGameObject().GetOrAddComponent<MeshRenderer>();
    // Each part's own primitive, as a mesh the merge list can point at; a deque keeps them where they are.
    std::deque<Mesh> shapes;
    std::vector<Mesh::CombineInstance> merge;
    const MeshRenderer* first = nullptr;
    for (MeshRenderer* part : GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
        // This object's renderer has to stay on to draw the result, so it is neither merged nor
        // switched off.
        if (part == &own) continue;
        const MeshFilter* filter = part->GetGameObject().GetComponent<MeshFilter>();
        const Mesh* mesh = filter != nullptr && filter->sharedMesh ? filter->sharedMesh.get()
                                                                   : &shapes.emplace_back(Mesh::Of(part->shape));
        merge.push_back({mesh, part->GetTransform().LocalToWorldMatrix()});
        part->SetEnabled(false);
        if (first == nullptr) first = part;
    }
    GetGameObject().GetOrAddComponent<MeshFilter>().sharedMesh = std::make_shared<const Mesh>(Mesh::Combine(merge));
    // Without any parts the renderer keeps its own colour.
    if (first != nullptr) own.color = first->color;
    transform.SetLocalRotation(rotation);
}

void CombineMesh::MoveChildrenToWorld() {
    Transform& transform = GetTransform();
    const glm::vec3 offset = transform.GetPosition();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        Transform& child = transform.GetChild(i);
        // The offset cancels the parent's move to the origin below: with the parent at x 5, a
        // child at 7 is set to 12, and falls back to 7 when the parent goes to 0.
        child.SetPosition(child.GetPosition() + offset);
    }
    transform.SetPosition(glm::vec3(0.0f));
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace citadel
