#pragma once

#include <cmath>

namespace citadel {

// Collects a per-second rate and hands out whole units, keeping the fraction below one for the next second.
// The tolerance makes ten additions of 0.1 one whole unit, as a player would count it.
class RegenAccumulator {
public:
    int Add(double amount) {
        accumulated += amount;
        const double whole = std::floor(accumulated + 1e-6);
        accumulated -= whole;
        return static_cast<int>(whole);
    }

private:
    double accumulated = 0.0;
};

}  // namespace citadel
