/*
 * Writes the version into the Text on its own object once, at start; without a Text it does
 * nothing.
 */
#include "progression/verControl.h"

#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(verControl);

void verControl::Start() {
    if (Text* text = GetComponent<Text>()) text->text = "v " + Application::version;
}

}  // namespace citadel
