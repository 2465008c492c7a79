/*
 * Turns a lifetime Gear total into achievement names by testing it against fixed thresholds.
 */
#include "progression/Achievements.h"

#include <array>
#include <utility>

namespace citadel {

std::vector<std::string> Achievements::EarnedBy(int lifetimeGear) {
    constexpr std::array<std::pair<int, const char*>, 6> thresholds = {{
        {100, "quest1"},
        {500, "quest2"},
        {1000, "quest3"},
        {5000, "quest4"},
        {10000, "quest5"},
        {50000, "quest6"},
    }};
    std::vector<std::string> earned;
    // The bound is inclusive: 1000 gives quest1, quest2 and quest3, while 99 gives an empty list.
    for (const auto& [threshold, name] : thresholds)
        if (lifetimeGear >= threshold) earned.emplace_back(name);
    return earned;
}

}  // namespace citadel
