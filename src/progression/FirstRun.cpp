/*
 * Gives a save its starting values wherever a marker key is missing. InitMainMenu tests one marker
 * per group and fills that group when it is absent, while InitNewControl does all or nothing on
 * "Gear". SaveZeros does the plain zero writes for the former.
 */
#include "progression/FirstRun.h"

#include "platform/SaveStore.h"
#include "progression/SaveKeys.h"

namespace citadel {

bool FirstRun::InitMainMenu(SaveStore& save) {
    // One group: a failed disk write leaves either the whole first run on disk or none of it.
    const SaveStore::Group group(&save);
    // Read before any write: the block below creates this key, so a later look would take a new
    // player for a returning one.
    const bool returning = save.HasKey(SaveKeys::gear);
    if (!returning) {
        const char* const basics[] = {SaveKeys::gear, SaveKeys::ads, SaveKeys::tutorial};
        SaveZeros(save, basics);
        SaveZeros(save, std::span(SaveKeys::upgrades).first(SaveKeys::cloudUpgradeCount));
    }
    if (!save.HasKey(SaveKeys::rate)) save.SaveInt(0, SaveKeys::rate);
    // The first upgrade past the cloud ones is the marker for itself and the rest of the list.
    if (!save.HasKey(SaveKeys::upgrades[SaveKeys::cloudUpgradeCount]))
        SaveZeros(save, std::span(SaveKeys::upgrades).subspan(SaveKeys::cloudUpgradeCount));
    if (!save.HasKey(SaveKeys::googlePlay)) {
        const char* const services[] = {SaveKeys::googlePlay, SaveKeys::currentLevel, SaveKeys::achivementGear};
        SaveZeros(save, services);
    }
    if (!save.HasKey(SaveKeys::checkLv5)) save.SaveInt(0, SaveKeys::checkLv5);
    if (!save.HasKey(SaveKeys::audio)) save.SaveInt(1, SaveKeys::audio);
    return returning;
}

void FirstRun::InitNewControl(SaveStore& save) {
    if (save.HasKey(SaveKeys::gear)) return;
    const SaveStore::Group group(&save);
    save.SaveInt(0, SaveKeys::gear);
    save.SaveInt(1, SaveKeys::atomBomb);
    save.SaveInt(0, SaveKeys::ads);
    save.SaveInt(0, SaveKeys::iceTower);
    save.SaveInt(0, SaveKeys::fireTower);
}

void FirstRun::SaveZeros(SaveStore& save, std::span<const char* const> keys) {
    for (const char* key : keys) save.SaveInt(0, key);
}

}  // namespace citadel
