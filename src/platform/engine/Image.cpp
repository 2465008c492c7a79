/*
 * Registers the image component and hands its fields to a visitor, with the fill amount declared
 * as 0 to 1.
 */
#include "platform/engine/Image.h"

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Image);

void Image::Fields(FieldVisitor& visitor) {
    visitor.Field("color", color);
    visitor.Field("sprite", sprite);
    visitor.Field("fillAmount", fillAmount, FieldRange::Between(0, 1));
    visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace citadel
