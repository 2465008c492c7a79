#pragma once

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class GameObject;
class UnitCreep;
class Wave;
class SubWave;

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
        Ref<GameObject> creep;  // the template, which holds the texts
        std::string_view name;
        std::string_view icon;  // the creep's icon, or its name for an icon shape of its own
        glm::vec4 color{1.0f};
        int count = 0;
        bool flying = false;
        bool boss = false;
    };

    static inline SceneSingleton<UIWavePreview> instance;

    Ref<GameObject> itemObj;  // the authored item ("Image", "Text" for the count, "TextAlt" for the mark)
    std::vector<UIObject> itemList;

    void Fields(FieldVisitor& visitor) override;

    // The kinds of creep `wave` sends, with their counts summed over its sub-waves, into `entries` (emptied first),
    // which the caller keeps: the preview is filled anew at every wave.
    static void EntriesOf(const Wave& wave, std::vector<Entry>& entries);
    // Whether a boss is among the creeps `wave` sends.
    static bool SendsBoss(const Wave& wave);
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
    // The creep a sub-wave sends, nullptr when it sends none.
    static const UnitCreep* CreepOf(const SubWave& subWave);

    Subscription newWaveSub;
    std::vector<Entry> entries;  // the wave on show; room for the widest wave of the battle from the start
};

}  // namespace citadel
