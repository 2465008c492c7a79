#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace citadel {

// Plays `sound` once each time its object comes into play. Shots, hits, blasts and deaths are pooled objects taken
// out again for every use, so coming into play is the moment the player should hear them. The sound waits for the
// object's first frame: a pool makes its stock active for an instant and parks it at once, which stays silent.
class EffectSound : public Component {
    CITADEL_COMPONENT(EffectSound)
public:
    std::string sound;  // a name the audio controller knows; empty plays nothing

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool pending = false;
};

}  // namespace citadel
