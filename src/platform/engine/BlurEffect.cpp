/*
 * Exposes the blur size to field visitors with a lower bound of 0.
 */
#include "platform/engine/BlurEffect.h"

#include "platform/engine/ComponentRegistry.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(BlurEffect);

void BlurEffect::Fields(FieldVisitor& visitor) { visitor.Field("blurSize", blurSize, FieldRange::AtLeast(0)); }

}  // namespace citadel
