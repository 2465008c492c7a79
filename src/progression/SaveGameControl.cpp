/*
 * Moves progress between the save store and the cloud-save string, leaving layout and validation
 * to `SaveString`. Building and restoring both end up in `ComputeLevel`, which keeps `Level` and
 * `LoadUserLevel` in step with the level list. The last string built stays in `built` for
 * `Refusal`.
 */
#include "progression/SaveGameControl.h"

#include <spdlog/spdlog.h>

#include "platform/LevelProfile.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "progression/SaveString.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SaveGameControl);

void SaveGameControl::Fields(FieldVisitor& visitor) {
    visitor.Field("Level", Level);
    visitor.Field("LoadUserLevel", LoadUserLevel);
    visitor.Field("allSaveGun", allSaveGun);
}

int SaveGameControl::HighestUnlockedLevel(const LevelProfile* levels, int& scanEnd) {
    // Set before the null check, so the caller has a defined value without a level list too. With
    // Levels 1 to 9 open and 10 locked the scan stops at 10 and the result is 9; with all 40 open
    // it stops at 41.
    scanEnd = 1;
    if (levels == nullptr) return 0;
    while (scanEnd <= SaveString::campaignLevels && !levels->IsLocked("Level " + std::to_string(scanEnd))) ++scanEnd;
    return scanEnd - 1;
}

int SaveGameControl::ComputeLevel() {
    // `Level` is passed by reference as the scan's end, so this call updates it as well.
    const int highest = HighestUnlockedLevel(LevelProfile::Current(), Level);
    LoadUserLevel = LevelDigits(highest);
    return highest;
}

std::string SaveGameControl::LevelDigits(int highest) { return (highest < 10 ? "0" : "") + std::to_string(highest); }

std::string SaveGameControl::SaveGameData() {
    const SaveStore* save = SaveStore::Current();
    if (save == nullptr) return "";
    built = SaveString::FromStore(*save, ComputeLevel());
    const std::string text = built.Text();
    // Both cuts stay in range: even with one digit per value the text has 48 characters.
    allSaveGun = text.substr(SaveString::levelsAt, SaveKeys::cloudUpgradeCount);
    spdlog::info("{}", allSaveGun);
    spdlog::info("{} {}", LoadUserLevel, text.substr(text.size() - 12));
    spdlog::info("{}", Level);
    return text;
}

std::string SaveGameControl::LoadUserGameData(const std::string& LoadedString) {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return "There is no save to restore into.";
    SaveString parsed;
    // Parsing fills a local value, so a refused string changes neither the store nor `built`.
    if (std::string refusal = SaveString::Parse(LoadedString, parsed); !refusal.empty()) {
        spdlog::warn("Save string refused: {}", refusal);
        return refusal;
    }
    parsed.Restore(*save, LevelProfile::Current());
    // The restore may have unlocked levels, so the scan has to run after it.
    ComputeLevel();
    return "";
}

}  // namespace citadel
