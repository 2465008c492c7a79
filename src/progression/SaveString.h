#pragma once

#include <array>
#include <string>

#include "progression/SaveKeys.h"

namespace citadel {

class LevelProfile;
class SaveStore;

// The cloud-save string: the 28 upgrade levels as one digit each, a space, the highest unlocked campaign level V
// as two digits, a space, fifteen zeros and the Gear balance in decimal, for example
// "0000000000000000000000000000 09 0000000000000001234". Written by every version of the game, so the layout is
// fixed; a reader once took Gear from the last 12 characters, which the zeros always pad.
struct SaveString {
    static constexpr size_t levelsAt = 0;
    static constexpr size_t firstSpaceAt = SaveKeys::cloudUpgradeCount;  // 28
    static constexpr size_t highestLevelAt = firstSpaceAt + 1;           // 29, two digits
    static constexpr size_t secondSpaceAt = highestLevelAt + 2;          // 31
    static constexpr size_t gearAt = secondSpaceAt + 1;                  // 32, the zeros and then the Gear digits
    static constexpr const char* filler = "000000000000000";
    static constexpr size_t shortest = gearAt + 16;  // the fifteen zeros and at least one Gear digit
    static constexpr int campaignLevels = 40;

    std::array<int, SaveKeys::cloudUpgradeCount> levels{};
    int highestLevel = 0;  // V, 0 to 40
    int gear = 0;

    // What `save` holds now, with `highestLevel` as V; see `Refusal` before writing it anywhere.
    static SaveString FromStore(const SaveStore& save, int highestLevel);
    std::string Text() const;

    // Reads `text` into `parsed`, or returns why it is refused (`parsed` is then unspecified). Refused as a whole:
    // a string that breaks the layout, an upgrade level beyond the levels the shop sells for its key, a V past the
    // campaign's end, and a Gear amount larger than the save store holds.
    static std::string Parse(const std::string& text, SaveString& parsed);
    // Why these values make no save string the game restores (a level no shop sells, a V past the campaign, Gear
    // below zero: values of a save edited by hand), or an empty string.
    std::string Refusal() const;
    // Saves the levels, Gear and the finished tutorial in one group, then unlocks "Level 1" to "Level V" (it never
    // locks a level that is open). The four tree-tower keys, "Ads" and every other key stay as they are.
    void Restore(SaveStore& save, LevelProfile* levelProfile) const;
};

}  // namespace citadel
