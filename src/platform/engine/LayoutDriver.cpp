/*
 * Keeps the list of live layout drivers and applies a driver again only when its inputs changed
 * after its last layout.
 */
#include "platform/engine/LayoutDriver.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace citadel {
namespace {
// Created on first use, so a driver enabled during static initialization already finds it.
std::vector<LayoutDriver*>& LiveDrivers() {
    static std::vector<LayoutDriver*> drivers;
    return drivers;
}
}  // namespace

const std::vector<LayoutDriver*>& LayoutDriver::Live() { return LiveDrivers(); }

bool LayoutDriver::UpdateLayout(bool everything) {
    // `OnEnable` clears `applied`, so the first call after it lays out whatever the stamps say.
    if (applied && !everything && !InputsChangedSince(appliedAt)) return false;
    ApplyLayout();
    KeepSettings();
    applied = true;
    // Taken after the layout: what it wrote itself is no change it has to answer next time.
    appliedAt = LayoutRecord::Now();
    childCountApplied = GetTransform().ChildCount();
    return true;
}

bool LayoutDriver::GroupChangedSince(LayoutRecord::Moment since) const {
    return LayoutRecord::RectChangedSince(GetGameObject(), since) ||
           LayoutRecord::ChildrenChangedSince(GetGameObject(), childCountApplied, since);
}

void LayoutDriver::OnEnable() {
    applied = false;
    placedOn = {};
    LiveDrivers().push_back(this);
    LayoutRecord::DriversChanged();
}

void LayoutDriver::OnDisable() {
    // Erasing keeps the others in the order they were enabled.
    std::erase(LiveDrivers(), this);
    LayoutRecord::DriversChanged();
}

}  // namespace citadel
