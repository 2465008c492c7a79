/*
 * Describes a clip's name and length to the visitor, with 0 as the lowest length.
 */
#include "platform/engine/AnimationClip.h"

namespace citadel {

void AnimationClip::Fields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("length", length, FieldRange::AtLeast(0));
}

}  // namespace citadel
