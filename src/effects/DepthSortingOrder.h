#pragma once

#include <cstdint>

namespace citadel {

class Animator;
class Transform;

// The sorting order that makes what stands at a smaller world z draw on top, in steps of 0.01 units of z: world
// z × −100, truncated towards zero.
int32_t DepthSortingOrder(const Transform& transform);

// Gives the mesh renderer beside `model` the sorting order of `at`; nothing without a model or such a renderer.
void OrderModelByDepth(const Animator* model, const Transform& at);

}  // namespace citadel
