/*
 * Lists the kinds of shoot object and a name table that is read by the enum's value, so a new kind
 * needs its name at the same place.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

enum class _ShootObjectType : int32_t {
    Projectile = 0,
    Missile = 1,
    Beam = 2,
    Effect = 3,
    FPSProjectile = 4,
    FPSBeam = 5,
    FPSEffect = 6,
};

inline std::span<const char* const> EnumNames(_ShootObjectType) {
    static constexpr std::array<const char*, 7> names = {"Projectile",    "Missile", "Beam",     "Effect",
                                                         "FPSProjectile", "FPSBeam", "FPSEffect"};
    return names;
}

}  // namespace citadel
