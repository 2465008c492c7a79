#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class Ability;
class CanvasGroup;
class GameObject;
class RectTransform;
class Slider;
class Text;

// The battle's ability bar: the energy with its numbers, one button per ability of the ability manager with its
// cooldown count, and a cancel button and hint while a target is being chosen. Before the first frame it writes
// the atom bomb's permanent upgrades, bought in the shop, into the battle's copy of ability 0.
class UIAbilityButton : public Component {
    CITADEL_COMPONENT(UIAbilityButton)
public:
    static constexpr float kFadeDuration = 0.25f;   // real seconds
    static constexpr float kHideDelay = 0.25f;      // game seconds before a hidden bar leaves the screen
    static constexpr float kCountInterval = 0.05f;  // game seconds between two cooldown labels
    static constexpr float kAtomEffectDelay = 0.8f;
    // What each upgrade level of the atom bomb makes of it; the shop describes the levels from these too.
    static constexpr std::array<float, 5> kAtomCooldowns{120, 108, 96, 84, 60};
    static constexpr std::array<float, 5> kAtomDamages{100, 300, 750, 1650, 3500};
    static constexpr std::array<float, 5> kAtomRadiusFactors{1.0f, 1.1f, 1.2f, 1.3f, 1.5f};
    static constexpr float kAtomRadius = 5.5f;
    static constexpr const char* kButtonName = "AbilityButton";

    static inline SceneSingleton<UIAbilityButton> instance;

    // Authored: the energy slider and label, the hint, the template button (the first of the list), the cancel
    // button and the tooltip with its labels and cost item.
    Ref<Slider> energyBar;
    Ref<Text> lbEnergy;
    Ref<GameObject> lbSelectTargetObj;
    Ref<GameObject> buttonObj;
    Ref<GameObject> butCancelObj;
    Ref<GameObject> tooltipObj;
    Ref<Text> lbTooltipName;
    Ref<Text> lbTooltipDesp;
    Ref<GameObject> tooltipRscItemObj;

    std::vector<UIButton> buttonList;  // one per ability, in the manager's order
    Ref<CanvasGroup> butCancelCanvasG;
    Ref<CanvasGroup> tooltipCanvasG;
    Ref<GameObject> thisObj;
    Ref<RectTransform> rectT;
    Ref<CanvasGroup> canvasGroup;
    // The atom bomb's upgrade levels, from the saved keys of the same names.
    int AtomTime = 0;
    int AtomDamage = 0;
    int AtomAoeRange = 0;
    int currentButtonID = -1;  // touch mode: the button tapped once

    void Fields(FieldVisitor& visitor) override;

    static UIAbilityButton* GetInstance() { return instance.Get(); }
    // Both do nothing without a bar or while it is inactive.
    static void Show();
    static void Hide();

    void OnAbilityButton(GameObject* butObj, int pointerID);
    void OnHoverButton(GameObject* butObj);
    void OnExitButton(GameObject* butObj);
    void OnCancelAbilityButton(GameObject* butObj, int pointerID);

    // Writes the atom bomb's upgrade levels into the battle's ability 0; a level outside 0..4 changes nothing.
    void AddDamageAb();

    // "1m" above a minute (whole minutes down), else the seconds rounded up ("60s", "1s").
    static std::string CooldownText(float seconds);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadLevels();
    void AddButton(const Ability& ability);
    void InitCancelButton();
    void OnSelectingTarget(bool flag);
    void ClearTouchModeButton();
    void SetHighlight(int buttonID, bool flag);
    void FillTooltip(const Ability& ability);
    void HideTooltip();
    int ButtonID(const GameObject* butObj) const;
    Routine CooldownRoutine(int index);
    void ReserveCooldownRoom();
    Routine MoveOutOfSight();
    static bool TouchMode();

    std::vector<UIObject> tooltipRscItemList;
    RoutineId hideRoutine = 0;
    Subscription activatedSub;
    Subscription newAbilitySub;
    Subscription selectingSub;
};

}  // namespace citadel
