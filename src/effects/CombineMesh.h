#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Merges a model of many parts into one mesh on its own object before the first frame, so that the renderer
// draws it with one call: every mesh of its descendants (a MeshFilter's mesh, or else the renderer's primitive
// shape) is added in its place in the world and its renderer switched off; this object's MeshFilter gets the
// merged mesh and its MeshRenderer the colour of the first part (both are added when missing).
//
// Before merging, the direct children are moved by this object's world position and this object is put at the
// origin without rotation, so the merged mesh is laid out in world space; the local rotation this object had is
// given back afterwards and turns the merged mesh about the origin.
class CombineMesh : public Component {
    CITADEL_COMPONENT(CombineMesh)
public:
    void Start() override;

private:
    void MoveChildrenToWorld();
};

}  // namespace citadel
