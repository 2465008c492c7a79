#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace citadel {

// The music of the screen it is placed in, asked for when the screen starts. Screens sharing a track hand it on
// without a restart; a screen without this component keeps what was playing (the loading screen between two
// menus), so only the screens that change the mood carry one.
class SceneMusic : public Component {
    CITADEL_COMPONENT(SceneMusic)
public:
    std::string music;  // a track the audio controller knows; empty lets the music end

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
};

}  // namespace citadel
