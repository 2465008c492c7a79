#pragma once

#include <string>

namespace citadel {

// How numbers read in the interface's texts. Every rule gives "0" for a negative zero and "NaN", "Infinity" or
// "-Infinity" for values that are not finite, so a broken stat shows as such instead of garbage.
class NumberFormat {
public:
    NumberFormat() = delete;

    // The general format of a single-precision number: up to seven significant digits, no trailing zeros, and
    // scientific notation ("1E+07", "1.5E-05") only where fixed notation would need more digits than that.
    static std::string General(float value);
    // Exactly `decimals` digits after the point (none for 0); a half rounds away from zero, as prices and stats
    // read on a shop tag.
    static std::string Fixed(float value, int decimals);
    // The nearest whole number, a half going to the even neighbour (16.5 -> 16, 17.5 -> 18).
    static float RoundHalfEven(float value);

private:
    static std::string NonFinite(float value);
};

}  // namespace citadel
