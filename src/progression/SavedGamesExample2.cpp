/*
 * Derives the highest unlocked level on waking with `SaveGameControl`'s own static helpers, so
 * both components follow one rule. `Reset` is independent of that and needs only a purchase kit.
 */
#include "progression/SavedGamesExample2.h"

#include "platform/LevelProfile.h"
#include "platform/PurchaseKit.h"
#include "platform/engine/ComponentRegistry.h"
#include "progression/SaveGameControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SavedGamesExample2);

void SavedGamesExample2::Fields(FieldVisitor& visitor) {
    visitor.Field("Level", Level);
    visitor.Field("LoadUserLevel", LoadUserLevel);
}

void SavedGamesExample2::Awake() {
    // Fills `Level` too: with 12 levels open it becomes 13.
    const int highest = SaveGameControl::HighestUnlockedLevel(LevelProfile::Current(), Level);
    LoadUserLevel = SaveGameControl::LevelDigits(highest);
}

void SavedGamesExample2::Reset() {
    if (PurchaseKit* kit = PurchaseKit::Current()) kit->ClearLocalData();
}

}  // namespace citadel
