#pragma once

#include <string>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// An animation as the renderer knows it: content names a clip, the engine only needs its length. An empty name
// means "no clip", which lets a record hold an optional clip without a pointer.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds

    bool IsSet() const { return !name.empty(); }
    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
