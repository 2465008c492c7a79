#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "progression/SaveString.h"

namespace citadel {

class LevelProfile;

// Builds the cloud-save string from the save store and restores the store from one (see SaveString). The highest
// unlocked campaign level V is taken from the level list when the component is created and again for every
// string built, so a string made after a restore or a won level carries the progress of that moment.
class SaveGameControl : public Component {
    CITADEL_COMPONENT(SaveGameControl)
public:
    int Level = 1;              // where the scan for the first locked level stopped
    std::string LoadUserLevel;  // V as two digits
    std::string allSaveGun;     // the 28 level digits of the last string built

    void Fields(FieldVisitor& visitor) override;

    // V: the campaign levels open from "Level 1" on, up to the first locked one (40 when none is; 0 without a
    // level list). `scanEnd` is where the scan stopped, V + 1.
    static int HighestUnlockedLevel(const LevelProfile* levels, int& scanEnd);
    // V as the string carries it: two digits, "00" to "40".
    static std::string LevelDigits(int highest);

    // The string of what the save store holds now; empty without a store.
    std::string SaveGameData();
    // Why the string built last could be restored nowhere (values of a save edited by hand), or an empty string.
    std::string Refusal() const { return built.Refusal(); }
    // Restores the save store from `LoadedString`. Returns why the string is refused, in which case nothing was
    // saved, or an empty string once it is restored.
    std::string LoadUserGameData(const std::string& LoadedString);

private:
    void Awake() override { ComputeLevel(); }
    // Returns V.
    int ComputeLevel();

    SaveString built;
};

}  // namespace citadel
