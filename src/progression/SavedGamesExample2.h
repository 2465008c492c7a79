#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace citadel {

// The cloud-save screen's reset: it knows the highest unlocked campaign level as `SaveGameControl` does, and
// `Reset` starts the purchase kit's records on this device afresh.
class SavedGamesExample2 : public Component {
    CITADEL_COMPONENT(SavedGamesExample2)
public:
    int Level = 1;              // where the scan for the first locked level stopped
    std::string LoadUserLevel;  // V as two digits

    void Fields(FieldVisitor& visitor) override;

    // Clears what the purchase kit keeps on this device (its funds) and starts its records anew. What the player
    // paid for stays with the store, so a later restore still gives it back.
    void Reset();

private:
    void Awake() override;
};

}  // namespace citadel
