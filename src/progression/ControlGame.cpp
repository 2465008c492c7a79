/*
 * Sets the screen's sleep timeout in Awake, then activates the scene's `okok` object in Start if
 * one is assigned.
 */
#include "progression/ControlGame.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ControlGame);

void ControlGame::Awake() { Screen::sleepTimeout = Screen::kNeverSleep; }

void ControlGame::Start() {
    if (okok) okok->SetActive(true);
}

}  // namespace citadel
