/*
 * Runs the bar from which the player picks a tower to build, and prepares the tower templates
 * behind it. Awake loads the upgrade levels and applies them to the tower database; Start then
 * makes the buttons from the build manager's list, so that a button's index in buttonList doubles
 * as the tower index handed to the manager. _Show stores a build point and picks the buttons
 * offered there, a press goes through OnTowerButton to BuildManager::BuildTower, and a successful
 * build outside drag-and-drop hides the bar again. Resource events refresh markers and prices.
 * Drag-and-drop, touch and pie modes are queried at each use, not stored.
 */
#include "ui/battle/UIBuildButton.h"

#include <algorithm>
#include <array>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/Citadel.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/SaveStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HorizontalLayoutGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/TowerUpgradeTable.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIBuildButton);

namespace {

const glm::vec3 kOutOfSight{0, 99999, 0};
constexpr int kFrameRate = 60;
constexpr float kUnpaidIconAlpha = 0.4f;
constexpr const char* kLevelMarkerKey = "GoldMine";  // a save without it has bought no upgrade yet
constexpr const char* noTemplateText = "UIBuildButton has no buttonObj: the build bar shows no towers";

// The gold below which buttons 0 to 6 are marked: the prices of the first tower of each line.
constexpr std::array<int, 7> kPriceThresholds{30, 8, 12, 22, 40, 50, 65};

}  // namespace

void UIBuildButton::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("buttonObj", buttonObj);
    visitor.Field("layoutGroup", layoutGroup);
    visitor.Field("butCancelObj", butCancelObj);
    visitor.Field("tooltipObj", tooltipObj);
    visitor.Field("lbTooltipName", lbTooltipName);
    visitor.Field("lbTooltipDesp", lbTooltipDesp);
    visitor.Field("rscItemObj", rscItemObj);
}

void UIBuildButton::Awake() {
    instance.Set(*this);
    thisObj = &GetGameObject();
    rectT = GetComponent<RectTransform>();
    canvasGroup = &GetGameObject().GetOrAddComponent<CanvasGroup>();
    if (tooltipObj) {
        tooltipCanvasG = &tooltipObj->GetOrAddComponent<CanvasGroup>();
        tooltipCanvasG->alpha = 0;
    }
    // Has to come before GetTowerUpdate, which hands these level fields to the upgrade table; in
    // the other order the towers would get level 0 throughout.
    LoadLevels();
    // As the scene wakes, not at its first frame: the build manager fills its tower pools with copies of the
    // templates once the scene has woken, and the copies must carry the upgrades.
    if (BuildManager::instance) GetTowerUpdate();
}

void UIBuildButton::OnDestroy() { instance.Clear(*this); }

void UIBuildButton::OnEnable() {
    newTowerSub = Citadel::onNewBuildableTowerE.Subscribe([this](UnitTower& tower) { OnNewBuildableTower(tower); });
    dragNDropSub = Citadel::onDragNDropE.Subscribe([this](bool flag) { OnDragNDrop(flag); });
    resourceSub = Citadel::onResourceE.Subscribe([this](std::span<const int> changed) {
        checkPriceui(changed);
        ShowBuildCosts();
    });
}

// cancelSub is left out on purpose of the pairing with OnEnable: it is made once in Start, so a
// reset here would leave the cancel button dead after the bar is enabled again.
void UIBuildButton::OnDisable() {
    newTowerSub.Reset();
    dragNDropSub.Reset();
    resourceSub.Reset();
}

// Only the first key is tested: the main menu writes all of them together on a first run.
void UIBuildButton::LoadLevels() {
    const SaveStore* store = SaveStore::Current();
    if (store == nullptr || !store->HasKey(kLevelMarkerKey)) return;
    // Each table row pairs a saved key with a pointer to the int member that holds its level.
    // GetTowerUpdate reads the levels back through the same pointers, so the fields are never
    // named here. When the method returned early above, they keep their initial 0.
    for (const TowerUpgradeTable::Upgrade& upgrade : TowerUpgradeTable::Upgrades())
        this->*upgrade.level = store->LoadInt(upgrade.key);
}

void UIBuildButton::Start() {
    // Set ahead of the build manager check, so the frame rate is fixed even in a scene that has no
    // build manager and gets no buttons.
    Application::vSyncCount = 0;
    Application::targetFrameRate = kFrameRate;
    const BuildManager* manager = BuildManager::instance.Get();
    if (manager == nullptr) return;
    // The buttons come first because the steps below work on them: the cancel button is moved
    // behind them, and the markers and prices are written into buttonList. Resource events that
    // arrive before this point find the list empty and change nothing, which is why Start
    // refreshes both itself.
    CreateButtons(*manager);
    if (!UseDragNDrop()) {
        // Outside drag-and-drop the bar waits invisible and far off the screen until _Show brings
        // it back for a build point.
        canvasGroup->alpha = 0;
        GetTransform().SetLocalPosition(kOutOfSight);
    }
    const bool pie = !UseDragNDrop() && PieMenu();
    // In pie mode LayoutPieMenu places the buttons itself, so the row layout is switched off to
    // leave their positions alone.
    if (layoutGroup) layoutGroup->SetEnabled(!pie);
    if (pie && tooltipObj) {
        Transform& tooltipT = tooltipObj->GetTransform();
        tooltipT.SetLocalPosition(tooltipT.GetLocalPosition() - glm::vec3(0, kPieTooltipDrop, 0));
    }
    CreateRscItems();
    InitCancelButton();
    if (tooltipObj) tooltipObj->SetActive(false);
    checkPriceui();
    ShowBuildCosts();
    UIMainControl::ReserveFades(1);
}

// Keeps one list slot per database entry, so that positions match the firstEntry values of the
// upgrade table. Apply receives pointers to the database's own towers, not to copies, so the
// changes land in the templates themselves.
void UIBuildButton::GetTowerUpdate() {
    TowerDbList.clear();
    for (const Ref<GameObject>& entry : TowerDB::Get().towerList) TowerDbList.emplace_back(UnitTower::Of(entry));
    if (TowerDbList.size() < static_cast<size_t>(TowerUpgradeTable::kEntryCount))
        spdlog::warn(shortDatabaseText, TowerDbList.size(), TowerUpgradeTable::kEntryCount);
    for (const TowerUpgradeTable::Upgrade& upgrade : TowerUpgradeTable::Upgrades()) {
        std::array<UnitTower*, TowerUpgradeTable::kLineSize> line{};
        for (size_t i = 0; i < line.size(); ++i) {
            // A line is a run of kLineSize consecutive entries. Slots past the end of a short
            // database become null instead of being read: with 10 towers and a line starting at
            // entry 9, only the first slot holds a tower.
            const size_t entry = static_cast<size_t>(upgrade.firstEntry) + i;
            line[i] = entry < TowerDbList.size() ? TowerDbList[entry].Get() : nullptr;
        }
        TowerUpgradeTable::Apply(upgrade, this->*upgrade.level, line);
    }
}

void UIBuildButton::CreateButtons(const BuildManager& manager) {
    if (!buttonObj) {
        spdlog::error(noTemplateText);
        return;
    }
    // An entry without a tower still gets a button, or all later buttons would slip against the
    // manager's indexes. In touch mode no hover callbacks are set, because the first tap in
    // OnTowerButton calls OnHoverButton itself.
    for (const Ref<GameObject>& entry : manager.GetTowerList()) AddButton(UnitTower::Of(entry), !TouchMode());
}

// The first button is the authored template itself; the others are copies of it, so that they stay in step with
// the build manager's list by index.
void UIBuildButton::AddButton(const UnitTower* tower, bool hoverCallbacks) {
    if (!buttonObj) return;
    // An empty list means the template has not been used yet. Copies are numbered from 2: with one
    // button in the list, the next is named BuildButton2.
    UIButton button = buttonList.empty()
                          ? UIButton(*buttonObj)
                          : UIButton::Clone(*buttonObj, kButtonName + std::to_string(buttonList.size() + 1));
    // A copy carries the template's pointer callbacks; one press must reach the bar once.
    if (UIItemCallback* copied = button.rootObj->GetComponent<UIItemCallback>())
        button.rootObj->RemoveComponent(*copied);
    // The template already shows the first tower when it is copied, so icon and name are
    // overwritten for each further tower.
    if (tower != nullptr && button.imgIcon) button.imgIcon->sprite = tower->iconSprite;
    if (tower != nullptr && button.labelAlt) button.labelAlt->text = tower->unitName;
    if (button.imgHighlight) button.imgHighlight->GetGameObject().SetActive(false);
    UIItemCallback::CallbackInputDependent down = [this](GameObject* obj, int pointerID) {
        OnTowerButton(obj, pointerID);
    };
    if (hoverCallbacks)
        button.SetCallback([this](GameObject* obj) { OnHoverButton(obj); },
                           [this](GameObject* obj) { OnExitButton(obj); }, std::move(down), nullptr);
    else
        button.SetCallback(nullptr, nullptr, std::move(down), nullptr);
    buttonList.push_back(button);
}

void UIBuildButton::CreateRscItems() {
    if (rscItemObj) tooltipRscItemList = UI::CreateResourceItems(*rscItemObj);
}

void UIBuildButton::InitCancelButton() {
    if (!butCancelObj) return;
    if (Button* button = butCancelObj->GetComponent<Button>())
        cancelSub = button->onClick.Subscribe([this] { OnCancelBuildButton(); });
    if (!UseDragNDrop()) {
        butCancelObj->SetActive(false);
        return;
    }
    // The canvas group must be stored before OnDragNDrop(false) runs, since that handler returns
    // at once without it and the button would start out visible.
    butCancelCanvasG = &butCancelObj->GetOrAddComponent<CanvasGroup>();
    MoveCancelButtonToEnd();
    OnDragNDrop(false);
}

// Runs again after a tower is added during the battle, so the cancel button stays the last sibling
// behind the new button.
void UIBuildButton::MoveCancelButtonToEnd() {
    if (butCancelObj) butCancelObj->GetTransform().SetAsLastSibling();
}

void UIBuildButton::checkPriceui(std::span<const int> valueChangedList) {
    (void)valueChangedList;
    // front() below needs at least one resource; the first one in the list is the gold.
    if (ResourceManager::GetResourceList().empty()) return;
    const int gold = ResourceManager::GetResourceList().front().value;
    // Buttons past the seventh have no threshold, and a bar with fewer than seven uses only the
    // first few. The comparison is strict: with 30 gold button 0 (30) is unmarked, while buttons
    // 4, 5 and 6 (40, 50, 65) are marked.
    const size_t count = std::min(kPriceThresholds.size(), buttonList.size());
    for (size_t i = 0; i < count; ++i)
        if (Image* marker = buttonList[i].imgHoverHighlight.Get())
            marker->GetGameObject().SetActive(gold < kPriceThresholds[i]);
}

// Each button's label shows what its tower costs in gold now, perk discounts included, in red with the icon dimmed
// while the resources cannot pay it. Unlike the fixed markers, this holds for every button of any tower list.
void UIBuildButton::ShowBuildCosts() {
    for (size_t i = 0; i < buttonList.size(); ++i) {
        BuildPrice(static_cast<int>(i), priceList);
        // Without a price there is no front() to show, so the button keeps its label and colours
        // as they are.
        if (priceList.empty()) continue;
        // A result of -1 means that the whole price can be paid. The label shows just the first
        // cost, so it can turn red although the gold suffices: a price of 30 and 5 with 100 gold
        // but 2 of the second resource reads "30" in red.
        const bool unpaid = ResourceManager::HasSufficientResource(priceList) != -1;
        if (Text* label = buttonList[i].label.Get()) {
            label->text = std::to_string(priceList.front());
            label->color = unpaid ? UI::kUnpaidPriceColor : UI::kPriceColor;
        }
        if (Image* icon = buttonList[i].imgIcon.Get()) icon->color.a = unpaid ? kUnpaidIconAlpha : 1.0f;
    }
}

// The preview copy prices the build; before the build manager has made the copies, the template's own first level.
void UIBuildButton::BuildPrice(int buttonID, std::vector<int>& price) const {
    price.clear();
    const BuildManager* manager = BuildManager::instance.Get();
    if (manager == nullptr) return;
    if (const UnitTower* sample = manager->GetSampleTower(buttonID)) {
        sample->FillCost(price, 0);
        return;
    }
    const std::vector<Ref<GameObject>>& towers = manager->GetTowerList();
    // The index is checked against the list's end only; the one caller passes loop indexes, which
    // are never negative.
    const UnitTower* tower = buttonID < manager->GetTowerListCount() ? UnitTower::Of(towers[buttonID]) : nullptr;
    if (tower != nullptr && !tower->stats.empty())
        price.assign(tower->stats.front().cost.begin(), tower->stats.front().cost.end());
}

void UIBuildButton::Show(const BuildInfo* bInfo) {
    if (instance && bInfo != nullptr) instance->_Show(*bInfo);
}

void UIBuildButton::Hide() {
    if (instance) instance->_Hide();
}

void UIBuildButton::_Show(const BuildInfo& bInfo) {
    // Runs first because the highlight, tooltip and preview tower still belong to the previous
    // build point.
    ClearTouchModeButton();
    // Stored as a copy, so the bar does not depend on the caller's object after this call.
    buildInfo = bInfo;
    activeButtonList.clear();
    for (size_t i = 0; i < buttonList.size(); ++i) {
        const std::vector<int>& allowed = bInfo.availableTowerIDList;
        // The ids are button indexes. With ids 0 and 2 and four buttons, buttons 0 and 2 are
        // switched on and activeButtonList holds two entries, which also gives the pie menu its
        // two-button form.
        const bool offered = std::find(allowed.begin(), allowed.end(), static_cast<int>(i)) != allowed.end();
        // Only the button itself: its affordability marker stays as the last gold change left it.
        buttonList[i].rootObj->SetActive(offered);
        if (offered) activeButtonList.push_back(buttonList[i]);
    }
    if (activeButtonList.empty()) {
        _Hide();
        return;
    }
    // A hide still waiting to move the bar away must not take the bar just shown.
    StopAllRoutines();
    GetTransform().SetLocalPosition({0, 0, 0});
    Fade(true);
}

void UIBuildButton::_Hide() {
    if (TouchMode()) ClearTouchModeButton();
    Fade(false);
    StartRoutine(MoveOutOfSight());
}

// Waits for the same number of seconds as the fade-out takes, so that the bar can fade where it
// stands before it is moved away. The wait counts game time and the fade real time, so they end
// together only while both clocks run alike.
Routine UIBuildButton::MoveOutOfSight() {
    co_await Seconds(kHideDelay);
    GetTransform().SetLocalPosition(kOutOfSight);
}

void UIBuildButton::Fade(bool fadeIn) {
    if (fadeIn)
        UIMainControl::FadeIn(*canvasGroup, kFadeDuration, thisObj.Get());
    else
        UIMainControl::FadeOut(*canvasGroup, kFadeDuration);
}

void UIBuildButton::OnTowerButton(GameObject* butObj, int pointerID) {
    const int id = ButtonID(butObj);
    // Touch building takes two taps. Tapping button 2 highlights and previews it, tapping button 3
    // moves the choice there, and a second tap on 3 clears the choice and goes on to build. The
    // local id keeps the index after ClearTouchModeButton has reset currentButtonID to -1.
    if (TouchMode() && !UseDragNDrop()) {
        SetHighlight(currentButtonID, false);
        if (currentButtonID != id) {
            // The first tap only chooses: it previews the tower on the build point.
            currentButtonID = id;
            SetHighlight(id, true);
            OnHoverButton(butObj);
            return;
        }
        ClearTouchModeButton();
    }
    BuildManager* manager = BuildManager::instance.Get();
    if (manager == nullptr) return;
    // An empty message means success. On failure the text is shown and buildInfo stays set, so the
    // bar remains open and the player can pick another tower for the same point. Without a build
    // point the manager gets nullptr.
    const std::string message = manager->BuildTower(id, buildInfo ? &*buildInfo : nullptr, pointerID);
    if (!message.empty()) {
        UIMessage::DisplayMessage(message);
        return;
    }
    buildInfo.reset();
    if (!UseDragNDrop()) _Hide();
}

void UIBuildButton::OnHoverButton(GameObject* butObj) {
    BuildManager* manager = BuildManager::instance.Get();
    if (manager == nullptr) return;
    const int id = ButtonID(butObj);
    if (const UnitTower* sample = manager->GetSampleTower(id)) FillTooltip(*sample);
    // The preview tower needs a build point to stand on, so it is left out in drag-and-drop mode
    // and while none is stored.
    if (!UseDragNDrop() && buildInfo) manager->ShowSampleTower(id, &*buildInfo);
}

void UIBuildButton::OnExitButton(GameObject* butObj) {
    (void)butObj;
    HideTooltip();
    if (!UseDragNDrop() && BuildManager::instance) BuildManager::instance->ClearSampleTower();
}

void UIBuildButton::OnCancelBuildButton() { BuildManager::ExitDragNDrop(); }

void UIBuildButton::SetHighlight(int buttonID, bool flag) {
    // An index of -1 stands for no choice and is ignored here, so callers can pass currentButtonID
    // without testing it.
    if (buttonID < 0 || static_cast<size_t>(buttonID) >= buttonList.size()) return;
    if (Image* highlight = buttonList[static_cast<size_t>(buttonID)].imgHighlight.Get())
        highlight->GetGameObject().SetActive(flag);
}

// Also called by _Show outside touch mode; there currentButtonID is -1, and the call just hides
// the tooltip and clears the preview. The highlight goes off before the index is reset, since the
// index is needed to find it.
void UIBuildButton::ClearTouchModeButton() {
    SetHighlight(currentButtonID, false);
    currentButtonID = -1;
    HideTooltip();
    if (!UseDragNDrop() && BuildManager::instance) BuildManager::instance->ClearSampleTower();
}

// Filling leaves the tooltip hidden: the bar only ever hides it.
void UIBuildButton::FillTooltip(const UnitTower& tower) {
    if (lbTooltipName) lbTooltipName->text = tower.unitName;
    if (lbTooltipDesp) lbTooltipDesp->text = tower.GetDespGeneral();
    const std::vector<int> cost = tower.GetCost(0);
    // Items beyond the end of the cost list show 0: three items and a cost of just 30 read "30",
    // "0", "0".
    for (size_t i = 0; i < tooltipRscItemList.size(); ++i)
        if (Text* label = tooltipRscItemList[i].label.Get())
            label->text = std::to_string(i < cost.size() ? cost[i] : 0);
}

void UIBuildButton::HideTooltip() {
    if (tooltipCanvasG) tooltipCanvasG->alpha = 0;
    if (tooltipObj) tooltipObj->SetActive(false);
}

void UIBuildButton::OnDragNDrop(bool flag) {
    // Events can arrive from OnEnable on, but the canvas group exists only once Start has run
    // InitCancelButton. Until then they are ignored.
    if (!UseDragNDrop() || !butCancelCanvasG) return;
    butCancelCanvasG->alpha = flag ? 1.0f : 0.0f;
    butCancelCanvasG->interactable = flag;
}

void UIBuildButton::OnNewBuildableTower(UnitTower& tower) {
    AddButton(&tower, true);
    MoveCancelButtonToEnd();
}

void UIBuildButton::Update() {
    // Placed anew each frame, so the buttons follow the build point as the camera moves. The test
    // of buildInfo also guards its use in LayoutPieMenu.
    if (!UseDragNDrop() && PieMenu() && buildInfo) LayoutPieMenu();
}

void UIBuildButton::LayoutPieMenu() {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const float scale = UIMainControl::GetScaleFactor();
    // The positions are worked out in canvas units, so that kPieSize keeps its meaning at any
    // scale, and are divided by the same factor again when they are written to the buttons.
    const glm::vec3 screenPos = camera->WorldToScreenPoint(buildInfo->position) * scale;
    const std::vector<glm::vec3> positions =
        GetPieMenuPos(static_cast<int>(activeButtonList.size()), screenPos, kPieCutoff, kPieSize);
    for (size_t i = 0; i < activeButtonList.size(); ++i)
        if (RectTransform* buttonT = activeButtonList[i].rectT.Get())
            buttonT->SetScreenPosition(glm::vec2(positions[i]) / scale);
}

std::vector<glm::vec3> UIBuildButton::GetPieMenuPos(int num, glm::vec3 screenPos, float cutoff, float size) {
    if (num <= 0) return {};
    if (num == 1) return {screenPos + glm::vec3(0, size, 0)};
    if (num == 2) return {screenPos + glm::vec3(size, 10, 0), screenPos + glm::vec3(-size, 10, 0)};
    // Created on the first menu of three or more buttons and reused from then on. It serves only
    // to hold the rotation that is stepped around the ring.
    if (!piePosDummyT) piePosDummyT = &GameObject::Create(kPieDummyName, &GetTransform());
    Transform& dummy = piePosDummyT->GetTransform();
    const glm::vec3 normal{0, 0, 1};
    // The radius grows with the number of buttons to keep them apart: with a size of 50, three
    // give 52.5 and five give 87.5.
    const float radius = static_cast<float>(num) * 0.35f * size;
    // The buttons span the ring without the cutoff, both ends included, hence num - 1 steps; num
    // is at least 3 here, so the divisor is never zero. Three buttons with a cutoff of 120 are
    // (360 - 120) / 2 = 120 degrees apart.
    const float step = (360 - cutoff) / static_cast<float>(num - 1);
    // Starting half the cutoff away from straight down centres the gap below the point. For three
    // buttons the angles are 60, 180 and 300 degrees, counterclockwise from below: lower right,
    // top and lower left.
    dummy.SetLocalRotation(glm::angleAxis(glm::radians(cutoff / 2), normal));
    std::vector<glm::vec3> positions;
    for (int i = 0; i < num; ++i) {
        positions.push_back(screenPos + dummy.GetLocalRotation() * glm::vec3(0, -radius, 0));
        dummy.SetLocalRotation(glm::angleAxis(glm::radians(step), normal) * dummy.GetLocalRotation());
    }
    return positions;
}

// Turns the pressed object back into the index shared with the build manager; it searches
// buttonList, not activeButtonList, whose positions shift with the towers offered.
int UIBuildButton::ButtonID(const GameObject* butObj) const {
    for (size_t i = 0; i < buttonList.size(); ++i)
        if (buttonList[i].rootObj.Get() == butObj) return static_cast<int>(i);
    return 0;
}

// Without a build manager this is false, so the bar then behaves as the one that is shown per
// build point.
bool UIBuildButton::UseDragNDrop() { return BuildManager::instance && BuildManager::instance->UseDragNDrop(); }

bool UIBuildButton::TouchMode() { return UIMainControl::InTouchMode(); }

bool UIBuildButton::PieMenu() { return UIMainControl::UsePieMenu(); }

}  // namespace citadel
