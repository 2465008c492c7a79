#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;
class LevelProfile;
class Text;

// One level of the level select: its name, the stars won, a lock while it cannot be played and a highlight
// while it is the chosen one.
class LevelIcon : public Component {
    CITADEL_COMPONENT(LevelIcon)
public:
    static constexpr const char* lockedText = "Locked";
    static constexpr const char* comingSoonText = "Soon";

    std::string levelName;
    Ref<Text> nameText;
    std::vector<Ref<GameObject>> stars;  // "star_1" to "star_3"
    Ref<GameObject> lockObj;
    Ref<Text> lockText;  // why it cannot be played: locked, or its battle is still to come
    Ref<GameObject> highlight;

    void Fields(FieldVisitor& visitor) override;

    // Shows `level` as the profile has it; returns whether it can be played (unlocked, and its battle exists).
    bool Show(const std::string& level, const LevelProfile& levels);
    void SetChosen(bool chosen);
};

}  // namespace citadel
