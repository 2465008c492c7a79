/*
 * Copies the current level's name into the Text on the same object once, in Awake; without a Text
 * or profile nothing happens.
 */
#include "progression/LevelNameS.h"

#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(LevelNameS);

void LevelNameS::Awake() {
    Text* text = GetComponent<Text>();
    const LevelProfile* levels = LevelProfile::Current();
    if (text != nullptr && levels != nullptr) text->text = levels->CurrentLevelName();
}

}  // namespace citadel
