#pragma once

#include <cstdint>

namespace citadel {

// A set of physics layers (0..31), one bit per layer. Layers outside that range are never in a mask.
struct LayerMask {
    uint32_t bits = 0;

    static LayerMask Of(int layer) { return {IsLayer(layer) ? 1u << layer : 0u}; }
    static LayerMask All() { return {0xffffffffu}; }
    LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    bool Contains(int layer) const { return IsLayer(layer) && (bits >> layer & 1u) != 0; }

    static bool IsLayer(int layer) { return layer >= 0 && layer < 32; }
};

}  // namespace citadel
