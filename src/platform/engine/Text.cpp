/*
 * Exposes a label's content and look as named fields, with the font size bounded below at 1.
 */
#include "platform/engine/Text.h"

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Text);

void Text::Fields(FieldVisitor& visitor) {
    visitor.Field("text", text);
    visitor.Field("fontSize", fontSize, FieldRange::AtLeast(1));
    visitor.Field("color", color);
    visitor.Field("alignment", alignment);
}

}  // namespace citadel
