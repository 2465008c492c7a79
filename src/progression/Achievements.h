#pragma once

#include <string>
#include <vector>

namespace citadel {

// The six achievements, earned by the lifetime Gear of battle results ("AchivementGear"); each threshold also
// holds every lower one.
class Achievements {
public:
    // The achievements a lifetime total has earned, lowest first.
    static std::vector<std::string> EarnedBy(int lifetimeGear);
};

}  // namespace citadel
