#pragma once

#include <cstdint>

namespace citadel {

// Where a grid node stands in the current path search.
enum class _ListStateTD : int32_t { Unassigned = 0, Open = 1, Close = 2 };

}  // namespace citadel
