#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class GameObject;
class Wave;

// The wave to come, shown before the player calls it: one item per kind of creep in it with the kind's icon and
// how many come, flying creeps and bosses marked. Hidden while no wave is known ahead: after the last one has
// started, and in endless battles, whose waves are made as they start.
class UIWavePreview : public Component {
    CITADEL_COMPONENT(UIWavePreview)
public:
    static constexpr const char* kFlyingMark = "AIR";
    static constexpr const char* kBossMark = "BOSS";
    static constexpr const char* kItemName = "Creep";

    // One kind of creep of a wave, in the order the wave first names it.
    struct Entry {
        Ref<GameObject> creep;  // the template
        std::string name;
        std::string icon;  // the creep's icon, or its name for an icon shape of its own
        glm::vec4 color{1.0f};
        int count = 0;
        bool flying = false;
        bool boss = false;
    };

    static inline SceneSingleton<UIWavePreview> instance;

    Ref<GameObject> itemObj;  // the authored item ("Image", "Text" for the count, "TextAlt" for the mark)
    std::vector<UIObject> itemList;

    void Fields(FieldVisitor& visitor) override;

    // The kinds of creep `wave` sends, with their counts summed over its sub-waves.
    static std::vector<Entry> EntriesOf(const Wave& wave);
    // Shows the wave the next call starts, or hides when none is known.
    void Refresh();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    UIObject& Item(size_t index);
    static void Fill(UIObject& item, const Entry& entry);

    Subscription newWaveSub;
};

}  // namespace citadel
