/*
 * Checks the text NumberFormat makes of floats, and its rounding to whole numbers, with tables of
 * input and expected result. The two roundings differ on exact halves: Fixed turns -2.5 into -3,
 * RoundHalfEven into -2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "battle/core/NumberFormat.h"

namespace citadel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct GeneralCase {
    float value;
    const char* expected;
};

TEST(NumberFormat, GeneralShowsUpToSevenSignificantDigitsWithoutTrailingZeros) {
    // Only the first row names its type: the loop deduces the list's element type from it, so
    // whichever row stands first must keep the name. Seven digits decide the form: 1234567 fits,
    // while 12345678 is rounded to 1.234568 and gets an exponent.
    for (const GeneralCase& c : {GeneralCase{7, "7"},
                                 {17.5f, "17.5"},
                                 {0.1f, "0.1"},  // not 0.100000001, the float's exact value
                                 {1.0f / 3, "0.3333333"},
                                 {-2.5f, "-2.5"},
                                 {1234567, "1234567"},
                                 {12345678, "1.234568E+07"},
                                 {0.0001f, "0.0001"},
                                 {0.00001f, "1E-05"},
                                 {-0.0f, "0"},
                                 {kNaN, "NaN"},
                                 {kInfinity, "Infinity"},
                                 {-kInfinity, "-Infinity"}}) {
        EXPECT_EQ(NumberFormat::General(c.value), c.expected) << c.expected;
    }
}

struct FixedCase {
    float value;
    int decimals;
    const char* expected;
};

TEST(NumberFormat, FixedRoundsHalvesAwayFromZero) {
    // A float holds 1.25 exactly, so it is a true half at one decimal and goes up to 1.3.
    for (const FixedCase& c : {FixedCase{2.5f, 0, "3"},
                               {-2.5f, 0, "-3"},
                               {16.4f, 0, "16"},
                               {1.25f, 1, "1.3"},
                               {7, 1, "7.0"},
                               {17.5f, 1, "17.5"},
                               {-0.04f, 1, "0.0"},  // no negative zero
                               {0.5f, -1, "1"},     // a negative count means none
                               {kInfinity, 1, "Infinity"}}) {
        EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.expected) << c.expected;
    }
}

TEST(NumberFormat, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    const float cases[][2] = {{16.5f, 16}, {17.5f, 18}, {19.8f, 20}, {0.5f, 0},  {1.5f, 2},
                              {2.4f, 2},   {-2.5f, -2}, {-3.5f, -4}, {-1.2f, -1}};
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::RoundHalfEven(c[0]), c[1]) << c[0];
    // NaN equals nothing, itself included, so it cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(NumberFormat::RoundHalfEven(kNaN)));
}

}  // namespace
}  // namespace citadel
