#include "battle/core/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace citadel {

std::string NumberFormat::NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string NumberFormat::General(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

std::string NumberFormat::Fixed(float value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (decimals < 0) decimals = 0;
    // printf rounds an exact tie to even; scaling first and rounding away from zero gives the shop-tag rule. The
    // float's exact value is taken, so 0.15f (just above 0.15) reads 0.2 at one decimal.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    return buffer;
}

float NumberFormat::RoundHalfEven(float value) {
    if (!std::isfinite(value)) return value;
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f) return lower + 1;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

}  // namespace citadel
