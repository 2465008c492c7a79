#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace citadel {

// Player values (resources, life, tallies) are ints. A sum beyond their range stops at its end instead of
// wrapping round: a wave reward of 2147483647 once left the player with no gold at all.
inline int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatingNegate(int a) {
    return a == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -a;
}

// `value` rounded to the nearest int (halves away from zero), held in range (converting a float beyond it is
// undefined); NaN gives 0.
inline int SaturatingRound(double value) {
    if (std::isnan(value)) return 0;
    const double limited =
        std::clamp(std::round(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return static_cast<int>(limited);
}

// `value` truncated toward zero, held in range as `SaturatingRound` is; NaN gives 0.
inline int SaturatingTruncate(double value) {
    if (std::isnan(value)) return 0;
    const double limited =
        std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return static_cast<int>(limited);
}

// Energy is a float: a sum beyond its range stops at the largest finite value instead of becoming infinite, which
// would then turn the next spending into NaN.
inline float SaturatingAdd(float a, float b) {
    const double sum = double(a) + double(b);  // no sum of two floats overflows a double
    if (std::isnan(sum)) return 0;
    return static_cast<float>(
        std::clamp(sum, double(std::numeric_limits<float>::lowest()), double(std::numeric_limits<float>::max())));
}

}  // namespace citadel
