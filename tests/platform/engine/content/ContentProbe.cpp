/*
 * Presents ContentProbe's fields to a visitor by name, two with a permitted range, and registers
 * the component type.
 */
#include "platform/engine/content/ContentProbe.h"

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

std::span<const char* const> EnumNames(_ProbeMode) {
    // Listed in the order of the enum's values 0, 1, 2; keep both in step.
    static const char* const names[] = {"Idle", "Walk", "Run"};
    return names;
}

void ContentProbe::Fields(FieldVisitor& visitor) {
    visitor.Field("speed", speed, FieldRange::Between(0, 5));
    visitor.Field("count", count, FieldRange::AtLeast(0));
    visitor.Field("label", label);
    visitor.Field("mode", mode);
    visitor.Field("target", target);
    visitor.Field("partner", partner);
}

CITADEL_REGISTER_COMPONENT(ContentProbe);

}  // namespace citadel
