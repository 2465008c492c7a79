/*
 * Fills one level icon from the level profile and sets its button to match. Show does this in one
 * pass and ends with the highlight off. SetChosen then switches the highlight alone.
 */
#include "progression/LevelIcon.h"

#include <string>

#include "platform/LevelProfile.h"
#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LevelIcon);

void LevelIcon::Fields(FieldVisitor& visitor) {
    visitor.Field("levelName", levelName);
    visitor.Field("nameText", nameText);
    visitor.Field("stars", stars);
    visitor.Field("lockObj", lockObj);
    visitor.Field("lockText", lockText);
    visitor.Field("highlight", highlight);
}

bool LevelIcon::Show(const std::string& level, const LevelProfile& levels) {
    levelName = level;
    const bool playable = !levels.IsLocked(level) && levels.IsAvailable(level);
    // "Level 12" reads as its number on a small icon.
    const size_t space = level.rfind(' ');
    // Takes what follows the last space: in "Level 12" the space is at 5, which gives "12".
    // Without a space `rfind` returns npos, and adding 1 wraps to 0, so the whole name is kept.
    if (nameText) nameText->text = level.substr(space + 1);
    if (lockText) lockText->text = levels.IsAvailable(level) ? lockedText : comingSoonText;
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(levels.GetBool(level, "star_" + std::to_string(i + 1)));
    if (lockObj) lockObj->SetActive(!playable);
    if (Button* button = GetComponent<Button>()) button->interactable = playable;
    SetChosen(false);
    return playable;
}

void LevelIcon::SetChosen(bool chosen) {
    if (highlight) highlight->SetActive(chosen);
}

}  // namespace citadel
