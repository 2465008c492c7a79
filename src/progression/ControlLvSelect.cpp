/*
 * Start shows the saved balance, then clones the icon template once per campaign level and
 * subscribes to the clicks. Clicks arrive in OnIconClick, which compares the icon with `chosen` to
 * tell a first tap from a second. The subscriptions in `clicks` last until the board is disabled.
 */
#include "progression/ControlLvSelect.h"

#include <string>

#include "platform/LevelProfile.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/LevelIcon.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"
#include "progression/SelectControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ControlLvSelect);

void ControlLvSelect::Fields(FieldVisitor& visitor) {
    visitor.Field("TextGear", TextGear);
    visitor.Field("iconTemplate", iconTemplate);
    visitor.Field("iconGrid", iconGrid);
    visitor.Field("selectControl", selectControl);
}

void ControlLvSelect::Start() {
    ShowGear();
    MakeIcons();
}

void ControlLvSelect::OnDisable() { clicks.clear(); }

void ControlLvSelect::ShowGear() {
    const SaveStore* save = SaveStore::Current();
    if (TextGear && save != nullptr && save->HasKey(SaveKeys::gear))
        TextGear->text = std::to_string(save->LoadInt(SaveKeys::gear));
}

void ControlLvSelect::MakeIcons() {
    const LevelProfile* levels = LevelProfile::Current();
    if (levels == nullptr || !iconTemplate || !iconGrid) return;
    for (const std::string& level : levels->CampaignLevels()) {
        GameObject& copy = Instantiate(*iconTemplate, &iconGrid->GetTransform());
        copy.name = level;
        LevelIcon* icon = copy.GetComponent<LevelIcon>();
        // A copy without a LevelIcon stays in the grid but is neither listed in `icons` nor
        // clickable through this board.
        if (icon == nullptr) continue;
        icon->Show(level, *levels);
        icons.emplace_back(icon);
        // The handler resolves its Ref at each click, so an icon that no longer exists is skipped.
        clicks.push_back(MenuButton::OnClick(Ref<GameObject>(&copy), [this, ref = Ref<LevelIcon>(icon)] {
            if (LevelIcon* clicked = ref.Get()) OnIconClick(*clicked);
        }));
    }
}

void ControlLvSelect::OnIconClick(LevelIcon& icon) {
    SelectControl* select = selectControl.Get();
    if (select == nullptr) return;
    if (chosen.Get() == &icon) {
        select->OnIconActivate(icon);
        return;
    }
    // The old highlight goes out before `chosen` moves on; afterwards the previous icon could not
    // be found.
    if (LevelIcon* previous = chosen.Get()) previous->SetChosen(false);
    chosen = &icon;
    icon.SetChosen(true);
    select->GetMessage(icon);
}

}  // namespace citadel
