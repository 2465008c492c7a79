#include "ui/battle/UITowerView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <string_view>

#include <spdlog/fmt/fmt.h>

#include "battle/core/Citadel.h"
#include "battle/core/NumberFormat.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/UnitTower.h"
#include "battle/units/TargetPriority.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/TowerUpgradeTable.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UITowerView);

namespace {

// Towers whose text the view writes itself: their lines are built for the panel, not from the generic stats.
constexpr std::array<const char*, 4> kSlowPlantNames = {"Slow Plant Lv1", "Slow Plant Lv2", "Slow Plant Lv3",
                                                        "Slow Plant Lv4"};
constexpr std::array<const char*, 4> kRaviroNames = {"Raviro Lv1", "Raviro Lv2", "Raviro Lv3", "Raviro Lv4"};

template <size_t N>
bool IsNamed(const UnitTower& tower, const std::array<const char*, N>& names) {
    return std::find(names.begin(), names.end(), tower.unitName) != names.end();
}

// The slow line of the tower database (entries 8 to 11) gets the slow text whatever its towers are called: the
// content names them for the player, not for this panel.
constexpr int kSlowLine = 2;

bool IsSlowPlant(const UnitTower& tower) {
    const bool inDatabaseLines = tower.prefabID >= 0 && tower.prefabID < TowerUpgradeTable::kEntryCount;
    return IsNamed(tower, kSlowPlantNames) ||
           (inDatabaseLines && tower.prefabID / TowerUpgradeTable::kLineSize == kSlowLine);
}

std::string G(float value) { return NumberFormat::General(value); }

// The share of speed a slow takes away, in percent.
std::string SlowPercent(const Slow& slow) { return G(100 - slow.slowMultiplier * 100); }

// The panel's texts are appended to the view's kept buffer, so that a refresh builds them without asking the heap.
void ResourceText(const UnitTower& tower, std::string& text) {
    const std::vector<int32_t>& gain = tower.GetResourceGain();
    const int gold = gain.empty() ? 0 : gain[0];
    fmt::format_to(std::back_inserter(text), "Generate {} Gold each {} Seconds", gold, G(tower.GetCooldown()));
}

void SlowPlantText(const UnitTower& tower, std::string& text) {
    const Slow slow = tower.GetSlow();
    fmt::format_to(std::back_inserter(text), "Damage: {}-{}\nSlow:    {}%\nCooldown:   {}s\n\nSlows target for {}s",
                   G(tower.GetDamageMin()), G(tower.GetDamageMax()), SlowPercent(slow), G(tower.GetCooldown()),
                   G(slow.duration));
}

void RaviroEnding(const UnitTower& tower, std::string& text) {
    const float stun = tower.GetStun().chance;
    const float crit = tower.GetCritChance();
    auto out = std::back_inserter(text);
    text += "s";
    if (stun > 0 && crit > 0)
        fmt::format_to(out, "\n\nStun Chance: {}%\nCrit Chance: {}%", G(stun * 100), G(crit * 100));
    else if (crit > 0)
        fmt::format_to(out, "\n\nCrit Chance: {}%", G(crit * 100));
    else if (stun > 0)
        fmt::format_to(out, "\n\nStun Chance: {}%", G(stun * 100));
}

void RaviroText(const UnitTower& tower, std::string& text) {
    const Slow slow = tower.GetSlow();
    fmt::format_to(
        std::back_inserter(text), "Damage: {}-{} (Small aoe)\nSlow:    {}%\nCooldown:   {}s\nSlows target for {}",
        G(NumberFormat::RoundHalfEven(tower.GetDamageMin())), G(NumberFormat::RoundHalfEven(tower.GetDamageMax())),
        SlowPercent(slow), G(tower.GetCooldown()), G(slow.duration));
    RaviroEnding(tower, text);
}

void StatText(const UnitTower& tower, std::string& text) {
    if (IsNamed(tower, kRaviroNames)) return RaviroText(tower, text);
    if (IsSlowPlant(tower)) return SlowPlantText(tower, text);
    if (tower.type == _TowerType::Resource) return ResourceText(tower, text);
    tower.GetDespStats(text);
}

void RangeText(const UnitTower& tower, std::string& text) {
    if (tower.GetRange() > 0) fmt::format_to(std::back_inserter(text), "Range: {}", G(tower.GetRange()));
}

// Resource 0 of a price list; a list without entries (no resources in the battle) reads 0.
std::string FirstEntry(const std::vector<int>& list) { return std::to_string(list.empty() ? 0 : list[0]); }

void SetText(const Ref<Text>& label, std::string_view text) {
    if (label) label->text = text;
}

Ref<CanvasGroup> CanvasGroupOf(const Ref<GameObject>& object) {
    if (!object) return {};
    return object->GetOrAddComponent<CanvasGroup>();
}

void SetUpgradeButtonShown(const Ref<CanvasGroup>& group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
}

}  // namespace

void UITowerView::Fields(FieldVisitor& visitor) {
    visitor.Field("towerPanelRectT", towerPanelRectT);
    visitor.Field("lbTowerName", lbTowerName);
    visitor.Field("lbTowerLevel", lbTowerLevel);
    visitor.Field("lbTowerDesp1", lbTowerDesp1);
    visitor.Field("lbTowerDesp2", lbTowerDesp2);
    visitor.Field("lbTowerRange", lbTowerRange);
    visitor.Field("lbNextLevel", lbNextLevel);
    visitor.Field("butTargetPriorityObj", butTargetPriorityObj);
    visitor.Field("lbTargetPriority", lbTargetPriority);
    visitor.Field("butUpgradeObj1", butUpgradeObj1);
    visitor.Field("butUpgradeObj2", butUpgradeObj2);
    visitor.Field("butSellObj", butSellObj);
    visitor.Field("butFPSObj", butFPSObj);
    visitor.Field("directionControlObj", directionControlObj);
    visitor.Field("sliderDrection", sliderDrection);
    visitor.Field("SaleText", SaleText);
    visitor.Field("UpgradeTxt", UpgradeTxt);
    visitor.Field("rscPanelObj", rscPanelObj);
    visitor.Field("rscItemObj", rscItemObj);
}

void UITowerView::Awake() {
    instance.Set(*this);
    thisObj = GetGameObject();
    thisT = GetGameObject();
    canvasGroup = CanvasGroupOf(thisObj);
    canvasGroup->alpha = 0;
    MoveOutOfSight();
    butUpgrade1Canvas = CanvasGroupOf(butUpgradeObj1);
    butUpgrade2Canvas = CanvasGroupOf(butUpgradeObj2);
    ConnectControls();
}

void UITowerView::OnDestroy() { instance.Clear(*this); }

void UITowerView::Start() {
    CreateCostItems();
    if (rscPanelObj) rscPanelObj->SetActive(false);
    if (towerPanelRectT) towerPanelPosX = towerPanelRectT->GetTransform().GetLocalPosition().x;
    TakeTextRoom();
    UIMainControl::ReserveFades(1);
}

// A battle opens the panel first when its first upgrade starts, mid-wave: the room for the texts and prices is
// taken before the battle is fought.
void UITowerView::TakeTextRoom() {
    priceList.reserve(static_cast<size_t>(ResourceManager::GetResourceCount()));
    textBuffer.reserve(kTextRoom);
    for (const Ref<Text>* label : {&lbTowerName, &lbTowerLevel, &lbTowerDesp1, &lbTowerDesp2, &lbTowerRange,
                                   &lbNextLevel, &lbTargetPriority, &SaleText, &UpgradeTxt})
        if (Text* text = label->Get()) text->text.reserve(kTextRoom);
}

void UITowerView::OnEnable() {
    upgradingSub = Citadel::onTowerUpgradingE.Subscribe([this](UnitTower& tower) { _Show(tower); });
    destroyedSub = Citadel::onTowerDestroyedE.Subscribe([this](UnitTower& tower) { RemoveTower(tower); });
    soldSub = Citadel::onTowerSoldE.Subscribe([this](UnitTower& tower) { RemoveTower(tower); });
    // What the gold can pay changes the upgrade buttons' look while the panel is open; nothing else on the panel
    // depends on it, and the stat texts are not rebuilt at every kill.
    resourceSub = Citadel::onResourceE.Subscribe([this](std::span<const int>) {
        if (const UnitTower* tower = currentTower.Get()) UpdatePrices(*tower);
    });
}

void UITowerView::OnDisable() {
    upgradingSub.Reset();
    destroyedSub.Reset();
    soldSub.Reset();
    resourceSub.Reset();
}

void UITowerView::ConnectControls() {
    // Pointer callbacks live on the buttons, which may outlive the panel, so they reach it through a handle.
    const Ref<UITowerView> self = *this;
    const auto connect = [&](const Ref<GameObject>& object, auto click, auto enter, auto exit) {
        if (!object) return;
        if (Button* button = object->GetComponent<Button>())
            controlSubs.push_back(button->onClick.Subscribe([self, click] {
                if (UITowerView* view = self.Get()) click(*view);
            }));
        UIObject(*object).SetCallback(
            [self, enter](GameObject*) {
                if (UITowerView* view = self.Get()) enter(*view);
            },
            [self, exit](GameObject*) {
                if (UITowerView* view = self.Get()) exit(*view);
            },
            nullptr, nullptr);
    };
    connect(
        butUpgradeObj1, [](UITowerView& v) { v.OnUpgradeButton(0); }, [](UITowerView& v) { v.OnHoverUpgradeButton(0); },
        [](UITowerView& v) { v.OnExitUpgradeButton(); });
    connect(
        butUpgradeObj2, [](UITowerView& v) { v.OnUpgradeButton(1); }, [](UITowerView& v) { v.OnHoverUpgradeButton(1); },
        [](UITowerView& v) { v.OnExitUpgradeButton(); });
    connect(
        butSellObj, [](UITowerView& v) { v.OnSellButton(); }, [](UITowerView& v) { v.OnHoverSellButton(); },
        [](UITowerView& v) { v.OnExitSellButton(); });
    if (butFPSObj)
        if (Button* button = butFPSObj->GetComponent<Button>())
            controlSubs.push_back(button->onClick.Subscribe([this] { OnFPSButton(); }));
    if (butTargetPriorityObj)
        if (Button* button = butTargetPriorityObj->GetComponent<Button>())
            controlSubs.push_back(button->onClick.Subscribe([this] { OnTargetPriorityButton(); }));
    if (sliderDrection)
        controlSubs.push_back(sliderDrection->onValueChanged.Subscribe([this](float) { OnDirectionSlider(); }));
}

void UITowerView::CreateCostItems() {
    if (rscItemObj) rscItemList = UI::CreateResourceItems(*rscItemObj);
}

void UITowerView::Show(UnitTower& tower) {
    if (instance) instance->_Show(tower);
}

void UITowerView::_Show(UnitTower& tower) {
    const bool wasClosed = !currentTower;
    currentTower = tower;
    UpdateDisplay();
    GetTransform().SetLocalPosition({0, 0, 0});
    // A close moments ago would otherwise send the reopened panel out of sight.
    StopRoutine(moveOutRoutine);
    moveOutRoutine = 0;
    if (wasClosed) Fade(true);
}

void UITowerView::Hide() {
    if (instance) instance->_Hide();
}

// A closed panel stays as it is: fading it out again would flash it back in first. The main control's clearing of
// the selection closes this panel in turn, and finds it closed already.
void UITowerView::_Hide() {
    if (!GetGameObject().IsActive() || !currentTower) return;
    currentTower = nullptr;
    UIMainControl::ClearSelectedTower();
    Fade(false);
    StopRoutine(moveOutRoutine);
    moveOutRoutine = StartRoutine(MoveOutOfSightRoutine());
}

void UITowerView::RemoveTower(const UnitTower& tower) {
    if (currentTower.Get() == &tower) _Hide();
}

void UITowerView::Fade(bool fadeIn) {
    if (fadeIn)
        UIMainControl::FadeIn(*canvasGroup, kFadeDuration);
    else
        UIMainControl::FadeOut(*canvasGroup, kFadeDuration);
}

void UITowerView::MoveOutOfSight() { GetTransform().SetLocalPosition({0, kOutOfSightY, 0}); }

Routine UITowerView::MoveOutOfSightRoutine() {
    co_await Seconds(kMoveOutDelay);
    MoveOutOfSight();
    moveOutRoutine = 0;
}

void UITowerView::Update() {
    if (const UnitTower* tower = currentTower.Get()) FollowTowerSide(*tower);
}

void UITowerView::LateUpdate() {
    // Read after every Update, so the main control, whose pause toggle must not run while the panel is open,
    // still sees it open in the frame of the press, whichever of the two updates first.
    if (currentTower && Input::GetKeyDown(_KeyCode::Escape)) _Hide();
}

void UITowerView::FollowTowerSide(const UnitTower& tower) {
    const Camera* camera = Camera::main();
    if (!towerPanelRectT || camera == nullptr) return;
    const float towerX = camera->WorldToScreenPoint(tower.GetPosition()).x;
    const bool left = towerX > static_cast<float>(Screen::Width() / 2);
    Transform& panel = towerPanelRectT->GetTransform();
    glm::vec3 position = panel.GetLocalPosition();
    position.x = left ? -towerPanelPosX : towerPanelPosX;
    panel.SetLocalPosition(position);
    PlacePanelOnLeft(left);
}

// The panel is authored against the right side of the screen, so that it stays at the side on every screen width;
// on the left it is the mirror image of that: anchors, pivot and offset turned about the screen's middle.
void UITowerView::PlacePanelOnLeft(bool left) {
    if (left == panelOnLeft) return;
    panelOnLeft = left;
    RectTransform& rect = *towerPanelRectT.Get();
    const glm::vec2 anchorMin = rect.GetAnchorMin();
    const glm::vec2 anchorMax = rect.GetAnchorMax();
    const glm::vec2 pivot = rect.GetPivot();
    const glm::vec2 offset = rect.GetAnchoredPosition();
    rect.SetAnchorMin({1 - anchorMax.x, anchorMin.y});
    rect.SetAnchorMax({1 - anchorMin.x, anchorMax.y});
    rect.SetPivot({1 - pivot.x, pivot.y});
    rect.SetAnchoredPosition({-offset.x, offset.y});
}

void UITowerView::UpdateDisplay() {
    const UnitTower* tower = currentTower.Get();
    if (tower == nullptr) return;
    SetText(lbTowerName, tower->unitName);
    SetText(lbTowerLevel, "lvl" + std::to_string(tower->level));
    WriteText(lbTowerDesp1, *tower, StatText);
    SetText(lbTowerDesp2, tower->desp);
    tower->FillValue(priceList);
    SetText(SaleText, FirstEntry(priceList));
    if (sliderDrection) {
        writingDisplay = true;
        sliderDrection->SetValue(tower->dirScanAngle);
        writingDisplay = false;
    }
    if (directionControlObj) directionControlObj->SetActive(tower->directionalTargeting);
    UpdateButtons(*tower);
    UpdateFeedback(*tower);
}

namespace {

// A stat of the next level as the tower would have it: buffs and perks scale a stat by the same factor at every
// level, so the factor in force now carries over.
float AsItWouldBe(float nextBase, float currentBase, float currentEffective) {
    return currentBase > 0 ? nextBase * currentEffective / currentBase : nextBase;
}

void NextLevelText(const UnitTower& tower, std::string& text) {
    const UnitStat* next = tower.NextLevelStat(0);
    if (next == nullptr) {
        if (tower.ReadyToBeUpgrade() == 0) text += "Top level";
        return;
    }
    const UnitStat& now = tower.CurrentStat();
    auto out = std::back_inserter(text);
    text += "Next level:";
    if (tower.DealDamage() && next->damageMax > 0)
        fmt::format_to(out, " Damage {}-{}",
                       G(std::round(AsItWouldBe(next->damageMin, now.damageMin, tower.GetDamageMin()))),
                       G(std::round(AsItWouldBe(next->damageMax, now.damageMax, tower.GetDamageMax()))));
    if (next->range > 0) fmt::format_to(out, "\nRange {}", G(AsItWouldBe(next->range, now.range, tower.GetRange())));
    if (next->cooldown > 0)
        fmt::format_to(out, "  Cooldown {:.1f}s", AsItWouldBe(next->cooldown, now.cooldown, tower.GetCooldown()));
}

}  // namespace

void UITowerView::UpdateFeedback(const UnitTower& tower) {
    WriteText(lbTowerRange, tower, RangeText);
    WriteText(lbNextLevel, tower, NextLevelText);
    UpdatePrices(tower);
    // Only towers that pick one target among many have a choice to make.
    const bool picksTargets = tower.type == _TowerType::Turret;
    if (butTargetPriorityObj) butTargetPriorityObj->SetActive(picksTargets);
    const auto names = EnumNames(_TargetPriority{});
    const size_t priority = static_cast<size_t>(tower.targetPriority);
    SetText(lbTargetPriority, priority < names.size() ? names[priority] : "");
}

// Only the choices on offer are priced: asking for the price of a missing next-level tower is a fault the tower logs.
void UITowerView::UpdatePrices(const UnitTower& tower) {
    const int choices = tower.ReadyToBeUpgrade();
    if (choices >= 1) tower.FillCost(priceList, 0);
    // With two choices each button would need its own price; the one label keeps what it showed.
    if (choices == 1) SetText(UpgradeTxt, FirstEntry(priceList));
    MarkUnpaid(butUpgradeObj1, priceList, choices >= 1);
    if (choices >= 2) tower.FillCost(priceList, 1);
    MarkUnpaid(butUpgradeObj2, priceList, choices >= 2);
}

// The button's "DisableHighlight" covers it and its price turns red while the gold cannot pay the upgrade; a tap
// still asks the tower, which answers with the refusal.
void UITowerView::MarkUnpaid(const Ref<GameObject>& button, const std::vector<int>& price, bool offered) {
    if (!button) return;
    const bool unpaid = offered && ResourceManager::HasSufficientResource(price) != -1;
    const UIButton wrapped(*button);
    if (wrapped.imgDisHighlight) wrapped.imgDisHighlight->GetGameObject().SetActive(unpaid);
    if (wrapped.labelAlt) wrapped.labelAlt->color = unpaid ? UI::kUnpaidPriceColor : UI::kPriceColor;
}

void UITowerView::WriteText(const Ref<Text>& label, const UnitTower& tower, TextWriter write) {
    textBuffer.clear();
    write(tower, textBuffer);
    SetText(label, textBuffer);
}

void UITowerView::UpdateButtons(const UnitTower& tower) {
    const int choices = tower.ReadyToBeUpgrade();
    SetUpgradeButtonShown(butUpgrade1Canvas, choices >= 1);
    SetUpgradeButtonShown(butUpgrade2Canvas, choices >= 2);
    if (butSellObj) butSellObj->SetActive(tower.canBeSold);
    // First-person mode needs a first-person controller in the scene; no battle has one, so the button stays hidden.
    if (butFPSObj) butFPSObj->SetActive(false);
}

void UITowerView::UpdateResourcePanel(const std::vector<int>& costList) {
    const size_t count = std::min(rscItemList.size(), costList.size());
    for (size_t i = 0; i < count; ++i) SetText(rscItemList[i].label, std::to_string(costList[i]));
}

void UITowerView::OnUpgradeButton(int index) {
    UnitTower* tower = currentTower.Get();
    if (tower == nullptr) return;
    // A started upgrade announces itself, and that event refreshes the panel.
    const std::string message = tower->Upgrade(index);
    if (!message.empty()) UIMessage::DisplayMessage(message);
}

void UITowerView::OnSellButton() {
    if (UnitTower* tower = currentTower.Get()) tower->Sell();
    _Hide();
}

void UITowerView::OnTargetPriorityButton() {
    UnitTower* tower = currentTower.Get();
    if (tower == nullptr) return;
    tower->IterateTargetPriority(1);
    UpdateDisplay();
}

// Entering first-person mode needs its controller, which no battle has; the button only closes the panel.
void UITowerView::OnFPSButton() { _Hide(); }

void UITowerView::OnDirectionSlider() {
    UnitTower* tower = currentTower.Get();
    if (writingDisplay || tower == nullptr || !sliderDrection) return;
    tower->ChangeScanAngle(static_cast<int>(sliderDrection->value));
}

void UITowerView::OnHoverUpgradeButton(int index) {
    const UnitTower* tower = currentTower.Get();
    if (tower == nullptr) return;
    const Ref<CanvasGroup>* canvas = index == 0 ? &butUpgrade1Canvas : index == 1 ? &butUpgrade2Canvas : nullptr;
    // A hidden button still catches the pointer; it has no price to show.
    if (canvas != nullptr && *canvas && (*canvas)->alpha < 1) return;
    UpdateResourcePanel(tower->GetCost(index));
}

void UITowerView::OnHoverSellButton() {
    if (const UnitTower* tower = currentTower.Get()) {
        tower->FillValue(priceList);
        UpdateResourcePanel(priceList);
    }
}

void UITowerView::OnExitUpgradeButton() {
    if (rscPanelObj) rscPanelObj->SetActive(false);
}

void UITowerView::OnExitSellButton() {
    if (rscPanelObj) rscPanelObj->SetActive(false);
}

}  // namespace citadel
