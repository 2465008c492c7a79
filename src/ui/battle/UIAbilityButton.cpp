/*
 * Runs the bar of ability buttons in battle. Start applies the saved atom upgrades to the first
 * ability and then builds one button per ability, so a button's index is also its ability's index;
 * events add further buttons, start cooldown displays and switch the aiming state. A press goes
 * through OnAbilityButton, which asks AbilityManager to select the ability, at once with the mouse
 * or on the second tap in touch mode. Show and Hide reach the bar through the shared instance,
 * fading it and moving it in or out of view.
 */
#include "ui/battle/UIAbilityButton.h"

#include <array>
#include <cmath>

#include "battle/abilities/AbilityManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/NumberFormat.h"
#include "platform/SaveStore.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/CameraControl.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIAbilityButton);

namespace {

const glm::vec3 kOutOfSight{-5000, -5000, 0};
constexpr const char* kLevelMarkerKey = "AtomTime";  // a save without it has bought no atom upgrade yet

// One check guards the index into all three atom tables, so they must be at least as long as
// kAtomCooldowns. A saved level outside it leaves that stat as authored.
bool IsLevel(int level) { return level >= 0 && level < static_cast<int>(UIAbilityButton::kAtomCooldowns.size()); }

// Zero and negative counts both give an empty label.
std::string UsesLabel(const Ability& ability) {
    return ability.usedRemained > 0 ? std::to_string(ability.usedRemained) : "";
}

}  // namespace

void UIAbilityButton::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("energyBar", energyBar);
    visitor.Field("lbEnergy", lbEnergy);
    visitor.Field("lbSelectTargetObj", lbSelectTargetObj);
    visitor.Field("buttonObj", buttonObj);
    visitor.Field("butCancelObj", butCancelObj);
    visitor.Field("tooltipObj", tooltipObj);
    visitor.Field("lbTooltipName", lbTooltipName);
    visitor.Field("lbTooltipDesp", lbTooltipDesp);
    visitor.Field("tooltipRscItemObj", tooltipRscItemObj);
}

void UIAbilityButton::Awake() {
    LoadLevels();
    instance.Set(*this);
    thisObj = &GetGameObject();
    rectT = GetComponent<RectTransform>();
    // Show and Hide dereference this group without a check, so it is created when the object lacks
    // one.
    canvasGroup = &GetGameObject().GetOrAddComponent<CanvasGroup>();
    if (tooltipObj) {
        tooltipCanvasG = &tooltipObj->GetOrAddComponent<CanvasGroup>();
        tooltipCanvasG->alpha = 0;
    }
    // The local origin is the bar's visible place; Show puts it back here after a hide.
    GetTransform().SetLocalPosition({0, 0, 0});
}

void UIAbilityButton::OnDestroy() { instance.Clear(*this); }

// The three keys are written together by the first run, so the first one stands for all.
void UIAbilityButton::LoadLevels() {
    const SaveStore* store = SaveStore::Current();
    // Without a store or the marker key the three levels keep the values they already have.
    if (store == nullptr || !store->HasKey(kLevelMarkerKey)) return;
    AtomTime = store->LoadInt("AtomTime");
    AtomDamage = store->LoadInt("AtomDamage");
    AtomAoeRange = store->LoadInt("AtomAoeRange");
}

void UIAbilityButton::OnEnable() {
    // The event hands over an ability while the display works by button, so it is turned into its
    // index first.
    activatedSub = Citadel::onAbilityActivatedE.Subscribe(
        [this](Ability& ability) { StartRoutine(CooldownRoutine(AbilityManager::GetAbilityIndex(ability))); });
    newAbilitySub = Citadel::onNewAbilityE.Subscribe([this](Ability& ability) { AddButton(ability); });
    selectingSub = Citadel::onAbilitySelectingTargetE.Subscribe([this](bool flag) { OnSelectingTarget(flag); });
}

void UIAbilityButton::OnDisable() {
    // The handlers capture `this`, so they are dropped here and taken again by the next OnEnable.
    activatedSub.Reset();
    newAbilitySub.Reset();
    selectingSub.Reset();
}

void UIAbilityButton::Start() {
    // With no abilities at the start the whole bar is switched off and nothing below is set up.
    if (AbilityManager::GetAbilityCount() == 0) {
        GetGameObject().SetActive(false);
        return;
    }
    AddDamageAb();
    for (const Ability& ability : *AbilityManager::GetAbilityList()) AddButton(ability);
    if (tooltipRscItemObj) tooltipRscItemList = {UIObject(*tooltipRscItemObj)};
    InitCancelButton();
    if (tooltipObj) tooltipObj->SetActive(false);
    UIMainControl::ReserveFades(1);
}

void UIAbilityButton::AddDamageAb() {
    std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
    if (abilities == nullptr || abilities->empty()) return;
    // A reference into the manager's own list, so the changes reach the ability that is used in
    // battle. The upgrades belong to the first ability whatever it is.
    Ability& atom = abilities->front();
    if (IsLevel(AtomTime)) atom.cooldown = kAtomCooldowns[static_cast<size_t>(AtomTime)];
    if (IsLevel(AtomDamage))
        atom.effect.damageMin = atom.effect.damageMax = kAtomDamages[static_cast<size_t>(AtomDamage)];
    if (IsLevel(AtomAoeRange)) {
        // Computed from the constant base, not from the current radius, so applying the same level
        // again does not enlarge it further.
        atom.aoeRadius = kAtomRadius * kAtomRadiusFactors[static_cast<size_t>(AtomAoeRange)];
        atom.effectDelay = kAtomEffectDelay;
    }
}

// The first button is the authored template; the others are its copies, so that button i stays ability i.
void UIAbilityButton::AddButton(const Ability& ability) {
    if (!buttonObj) return;
    UIButton button = buttonList.empty()
                          ? UIButton(*buttonObj)
                          : UIButton::Clone(*buttonObj, kButtonName + std::to_string(buttonList.size() + 1));
    // A copy carries the template's pointer callbacks; one press must reach the bar once.
    if (UIItemCallback* copied = button.rootObj->GetComponent<UIItemCallback>())
        button.rootObj->RemoveComponent(*copied);
    if (button.imgIcon) button.imgIcon->sprite = ability.icon;
    if (button.labelAlt) button.labelAlt->text = ability.name;
    if (button.imgHighlight) button.imgHighlight->GetGameObject().SetActive(false);
    if (button.label) button.label->text = UsesLabel(ability);
    // Moved into whichever SetCallback call runs below, so both modes share the same press
    // handler.
    UIItemCallback::CallbackInputDependent down = [this](GameObject* obj, int pointerID) {
        OnAbilityButton(obj, pointerID);
    };
    // The mode is read when the button is made: a button created in touch mode gets no hover
    // callbacks. There the first tap fills the tooltip instead.
    if (TouchMode())
        button.SetCallback(nullptr, nullptr, std::move(down), nullptr);
    else
        button.SetCallback([this](GameObject* obj) { OnHoverButton(obj); },
                           [this](GameObject* obj) { OnExitButton(obj); }, std::move(down), nullptr);
    // Must append in the order of the ability list, because ButtonID's result is used directly as
    // an ability index.
    buttonList.push_back(button);
    // A new copy joins the end of its parent's children, so the cancel button is moved behind it
    // again to stay last.
    if (butCancelObj) butCancelObj->GetTransform().SetAsLastSibling();
    ReserveCooldownRoom();
}

// Every button may count its cooldown down at once, beside the bar's move out of sight; a battle first uses an
// ability mid-wave. Called for each button added.
void UIAbilityButton::ReserveCooldownRoom() {
    ReserveRoutines(buttonList.size() + 1);
    ReserveRoutineRuns(1, [this] { return CooldownRoutine(0); });
}

void UIAbilityButton::InitCancelButton() {
    if (!butCancelObj) return;
    butCancelCanvasG = &butCancelObj->GetOrAddComponent<CanvasGroup>();
    // Needs the canvas group fetched just above; it starts the cancel button invisible and not
    // interactable.
    OnSelectingTarget(false);
    UIObject(*butCancelObj)
        .SetCallback(
            nullptr, nullptr, [this](GameObject* obj, int pointerID) { OnCancelAbilityButton(obj, pointerID); },
            nullptr);
}

void UIAbilityButton::Update() {
    const float full = AbilityManager::GetEnergyFull();
    const float energy = AbilityManager::GetEnergy();
    // An energy maximum of 0 shows an empty bar instead of dividing by zero.
    if (energyBar) energyBar->SetValue(full > 0 ? energy / full : 0);
    if (lbEnergy) lbEnergy->text = NumberFormat::Fixed(energy, 0) + "/" + NumberFormat::Fixed(full, 0);
}

// In touch mode, tapping button 1 highlights it and returns; tapping it again selects the ability,
// while tapping button 2 only moves the highlight there. With the mouse the first press already
// selects.
void UIAbilityButton::OnAbilityButton(GameObject* butObj, int pointerID) {
    const int index = ButtonID(butObj);
    if (TouchMode()) {
        SetHighlight(currentButtonID, false);
        if (currentButtonID != index) {
            // The first tap only chooses: it shows what the ability does and how to back out.
            if (butCancelCanvasG) {
                butCancelCanvasG->alpha = 1;
                butCancelCanvasG->interactable = true;
            }
            currentButtonID = index;
            SetHighlight(index, true);
            OnHoverButton(butObj);
            return;
        }
        // Comes before the selection because it runs OnSelectingTarget(false). Done afterwards, it
        // would hide the cancel button and the aiming label that a targeting event had just turned
        // on.
        ClearTouchModeButton();
    }
    // An empty string means the ability was accepted; otherwise the text is the reason shown to
    // the player.
    const std::string refusal = AbilityManager::SelectAbility(index, pointerID);
    if (!refusal.empty()) UIMessage::DisplayMessage(refusal);
}

void UIAbilityButton::OnHoverButton(GameObject* butObj) {
    const std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
    const size_t index = static_cast<size_t>(ButtonID(butObj));
    if (abilities != nullptr && index < abilities->size()) FillTooltip((*abilities)[index]);
}

void UIAbilityButton::OnExitButton(GameObject* butObj) {
    (void)butObj;
    HideTooltip();
}

void UIAbilityButton::OnCancelAbilityButton(GameObject* butObj, int pointerID) {
    (void)butObj, (void)pointerID;
    // Leaves the manager's targeting mode as well as the bar's own tap state, so cancelling works
    // both while aiming and after a first tap.
    AbilityManager::ExitSelectingTargetMode();
    ClearTouchModeButton();
}

void UIAbilityButton::ClearTouchModeButton() {
    OnSelectingTarget(false);
    SetHighlight(currentButtonID, false);
    // With -1 no button is chosen, so the next tap counts as a first one, even on the same button.
    currentButtonID = -1;
    HideTooltip();
}

void UIAbilityButton::OnSelectingTarget(bool flag) {
    if (butCancelCanvasG) {
        butCancelCanvasG->alpha = flag ? 1.0f : 0.0f;
        // Alpha only makes the button invisible while its object stays active, so taking presses
        // is switched along with it.
        butCancelCanvasG->interactable = flag;
    }
    if (!lbSelectTargetObj) return;
    lbSelectTargetObj->SetActive(flag);
    // A finger that aims must not drag the map at the same time.
    CameraControl::instance.Tell([flag](CameraControl& camera) { camera.enableTouchPan = !flag; });
}

void UIAbilityButton::SetHighlight(int buttonID, bool flag) {
    // Callers pass currentButtonID without checking it, and -1 ends here.
    if (buttonID < 0 || static_cast<size_t>(buttonID) >= buttonList.size()) return;
    if (Image* highlight = buttonList[static_cast<size_t>(buttonID)].imgHighlight.Get())
        highlight->GetGameObject().SetActive(flag);
}

// Filling leaves the tooltip hidden: the bar only ever hides it.
void UIAbilityButton::FillTooltip(const Ability& ability) {
    if (lbTooltipName) lbTooltipName->text = ability.name;
    if (lbTooltipDesp) lbTooltipDesp->text = ability.GetDesp();
    if (!tooltipRscItemList.empty() && tooltipRscItemList.front().label)
        tooltipRscItemList.front().label->text = NumberFormat::Fixed(static_cast<float>(ability.GetCost()), 0);
}

void UIAbilityButton::HideTooltip() {
    if (tooltipObj) tooltipObj->SetActive(false);
}

Routine UIAbilityButton::CooldownRoutine(int index) {
    if (index < 0 || static_cast<size_t>(index) >= buttonList.size()) co_return;
    // A copy, not a reference: an ability added while this routine waits can make buttonList
    // reallocate.
    const UIButton button = buttonList[static_cast<size_t>(index)];
    // Looks the ability up afresh on each call, since a pointer kept across a wait could dangle
    // once the list grows.
    const auto ability = [index]() -> const Ability* {
        const std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
        return abilities != nullptr && static_cast<size_t>(index) < abilities->size()
                   ? &(*abilities)[static_cast<size_t>(index)]
                   : nullptr;
    };
    const int usesLeft = ability()->usedRemained;
    if (usesLeft >= 0 && button.label) button.label->text = std::to_string(usesLeft);
    if (button.button) button.button->interactable = false;
    // The button stays disabled with 0 on it, because the loop that enables it again is not
    // entered.
    if (usesLeft == 0) co_return;  // spent for the rest of the battle
    while (true) {
        const Ability* current = ability();
        if (current == nullptr) co_return;
        // The remaining time is read from the ability and not counted here. It is polled every
        // kCountInterval, so the button can come back up to about one interval after the cooldown
        // ends.
        if (current->currentCD <= 0) {
            if (button.label) button.label->text = "";
            if (button.button) button.button->interactable = true;
            co_return;
        }
        if (button.label) button.label->text = CooldownText(current->currentCD);
        co_await Seconds(kCountInterval);
    }
}

std::string UIAbilityButton::CooldownText(float seconds) {
    // Exactly 60 still shows "60s"; 61 shows "1m" and 150 shows "2m", as minutes are rounded down.
    if (seconds > 60) return NumberFormat::Fixed(std::floor(seconds / 60), 0) + "m";
    // Seconds are rounded up, so 0.3 shows "1s" and the text does not reach "0s" while time
    // remains.
    return NumberFormat::Fixed(std::ceil(seconds), 0) + "s";
}

void UIAbilityButton::Show() {
    instance.Tell([](UIAbilityButton& bar) {
        // An inactive bar, such as one that Start switched off for lack of abilities, is left as
        // it is.
        if (!bar.GetGameObject().IsActive()) return;
        // A hide still waiting to move the bar away must not take the bar just shown.
        if (bar.hideRoutine != 0) bar.StopRoutine(bar.hideRoutine);
        bar.GetTransform().SetLocalPosition({0, 0, 0});
        UIMainControl::FadeIn(*bar.canvasGroup, kFadeDuration);
    });
}

void UIAbilityButton::Hide() {
    instance.Tell([](UIAbilityButton& bar) {
        if (!bar.GetGameObject().IsActive()) return;
        UIMainControl::FadeOut(*bar.canvasGroup, kFadeDuration);
        // The fade leaves the bar in place; this routine moves it away after kHideDelay. Its id is
        // kept so that Show can stop it.
        bar.hideRoutine = bar.StartRoutine(bar.MoveOutOfSight());
    });
}

Routine UIAbilityButton::MoveOutOfSight() {
    co_await Seconds(kHideDelay);
    GetTransform().SetLocalPosition(kOutOfSight);
}

// Compares root objects by address. An object that is not in the list gives 0, like the first
// button.
int UIAbilityButton::ButtonID(const GameObject* butObj) const {
    for (size_t i = 0; i < buttonList.size(); ++i)
        if (buttonList[i].rootObj.Get() == butObj) return static_cast<int>(i);
    return 0;
}

// Counts as mouse mode as long as there is no main control to ask.
bool UIAbilityButton::TouchMode() { return UIMainControl::instance && UIMainControl::InTouchMode(); }

}  // namespace citadel
