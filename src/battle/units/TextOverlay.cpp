/*
 * Builds floating texts: each constructor shifts the given point at random, fills the fields and
 * only then raises the object to the listeners.
 */
#include "battle/units/TextOverlay.h"

#include <utility>

#include "platform/engine/Random.h"

namespace citadel {

TextOverlay::TextOverlay(glm::vec3 p, std::string m, glm::vec4 col, float s)
    : pos(Scattered(p)), msg(std::move(m)), scale(s), color(col), useColor(true) {
    Raise();
}

TextOverlay::TextOverlay(glm::vec3 p, std::string m, float s) : pos(Scattered(p)), msg(std::move(m)), scale(s) {
    Raise();
}

glm::vec3 TextOverlay::Scattered(glm::vec3 p) {
    // Three separate statements fix the order of the draws, which function arguments would leave
    // open.
    const float x = Random::Range(-kScatter, kScatter);
    const float y = Random::Range(-kScatter, kScatter);
    const float z = Random::Range(-kScatter, kScatter);
    return p + glm::vec3(x, y, z);
}

void TextOverlay::Raise() const {
    if (onTextOverlayE.Count() > 0) onTextOverlayE.Raise(*this);
}

}  // namespace citadel
