#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class LevelIcon;

// The level select's choice: an icon chooses its level, the start button plays it and, for every fifth level, the
// endless button plays its endless variant. Both leave through the loading screen, added on top.
class SelectControl : public Component {
    CITADEL_COMPONENT(SelectControl)
public:
    Ref<GameObject> _BtnStart;
    Ref<GameObject> _BtnEndless;
    std::string NameLevel;
    std::string NameLevel2;
    std::string EndlessLvName;

    void Fields(FieldVisitor& visitor) override;

    // The endless variant of a campaign level, or an empty string when it has none.
    static std::string EndlessVariant(const std::string& level);

    void GetMessage(const LevelIcon& icon);
    void OnIconActivate(const LevelIcon& icon);
    void StartBtn();
    void Endlessbtn();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Subscription startClick;
    Subscription endlessClick;
};

}  // namespace citadel
