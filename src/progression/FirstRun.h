#pragma once

#include <span>

namespace citadel {

class SaveStore;

// The first-run values of the save store. Each group is keyed on its own marker, so a save made by an older
// version that has some groups and lacks another gains only the missing one and keeps every value it has.
class FirstRun {
public:
    // The main menu's groups, in the order they were added to the game. Returns whether "Gear" already existed
    // (a returning player), which decides whether the remove-advertisements offer is looked at.
    static bool InitMainMenu(SaveStore& save);
    // The older, shorter initialisation some screens still run: only when "Gear" is missing.
    static void InitNewControl(SaveStore& save);

private:
    static void SaveZeros(SaveStore& save, std::span<const char* const> keys);
};

}  // namespace citadel
