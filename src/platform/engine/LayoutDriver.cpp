#include "platform/engine/LayoutDriver.h"

#include <algorithm>

namespace citadel {
namespace {
std::vector<LayoutDriver*>& LiveDrivers() {
    static std::vector<LayoutDriver*> drivers;
    return drivers;
}
}  // namespace

const std::vector<LayoutDriver*>& LayoutDriver::Live() { return LiveDrivers(); }

void LayoutDriver::OnEnable() { LiveDrivers().push_back(this); }

void LayoutDriver::OnDisable() { std::erase(LiveDrivers(), this); }

}  // namespace citadel
