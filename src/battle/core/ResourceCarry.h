#pragma once

#include <cstdint>
#include <vector>

namespace citadel {

// What the resources hand from one level to the next within a run (`Engine::RunState`): the amounts a won level
// ended with, and those the current level started with, for a restart.
struct ResourceCarry {
    std::vector<int32_t> lastLevelValueList;
    std::vector<int32_t> initialValueList;
};

}  // namespace citadel
