#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class LevelIcon;
class SelectControl;
class Text;

// The level select's board: the Gear balance and one icon per campaign level, laid out by the grid the icons are
// placed under. A tap on an icon chooses its level; a tap on the chosen icon plays it.
class ControlLvSelect : public Component {
    CITADEL_COMPONENT(ControlLvSelect)
public:
    Ref<Text> TextGear;
    Ref<GameObject> iconTemplate;
    Ref<GameObject> iconGrid;
    Ref<SelectControl> selectControl;

    void Fields(FieldVisitor& visitor) override;

    const std::vector<Ref<LevelIcon>>& Icons() const { return icons; }
    void OnIconClick(LevelIcon& icon);

private:
    void Start() override;
    void OnDisable() override;
    void ShowGear();
    void MakeIcons();

    std::vector<Ref<LevelIcon>> icons;
    std::vector<Subscription> clicks;
    Ref<LevelIcon> chosen;
};

}  // namespace citadel
