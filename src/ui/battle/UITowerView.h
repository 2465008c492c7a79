#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class CanvasGroup;
class GameObject;
class RectTransform;
class Slider;
class Text;
class UnitTower;

// The panel of the selected tower: name, level, stats, the upgrade choices with their price, the sale with its
// refund and the scan direction. It sits on the side of the screen away from the tower, and closes on the back
// key, when the tower is sold or destroyed, or when the player taps elsewhere (through the main control).
class UITowerView : public Component {
    CITADEL_COMPONENT(UITowerView)
public:
    static constexpr float kFadeDuration = 0.25f;  // real seconds of the fade in and out
    static constexpr float kMoveOutDelay = 0.25f;  // game seconds after a close before the panel leaves
    static constexpr float kOutOfSightY = 9999;    // local height of the closed panel
    // Characters each text of the panel has room for from the start: more than a tower's name, description or
    // stat lines with every effect together come to (about 300).
    static constexpr size_t kTextRoom = 512;

    static inline SceneSingleton<UITowerView> instance;

    // Authored: the parts of the panel.
    Ref<RectTransform> towerPanelRectT;  // the inner panel that moves left or right
    Ref<Text> lbTowerName;
    Ref<Text> lbTowerLevel;
    Ref<Text> lbTowerDesp1;  // the stat text
    Ref<Text> lbTowerDesp2;  // the tower's own description
    Ref<Text> lbTowerRange;  // the range as a number
    Ref<Text> lbNextLevel;   // what the (first) upgrade brings
    Ref<GameObject> butTargetPriorityObj;
    Ref<Text> lbTargetPriority;  // the name of the priority in force
    Ref<GameObject> butUpgradeObj1;
    Ref<GameObject> butUpgradeObj2;
    Ref<GameObject> butSellObj;
    Ref<GameObject> butFPSObj;
    Ref<GameObject> directionControlObj;
    Ref<Slider> sliderDrection;
    Ref<Text> SaleText;    // refund of resource 0
    Ref<Text> UpgradeTxt;  // upgrade price of resource 0
    Ref<GameObject> rscPanelObj;
    Ref<GameObject> rscItemObj;  // the cost item the others are copied from; entry 0 of `rscItemList`

    // Run-time state.
    Ref<GameObject> thisObj;
    Ref<GameObject> thisT;  // the same object, standing for its transform
    Ref<CanvasGroup> canvasGroup;
    Ref<UnitTower> currentTower;  // empty while closed
    float towerPanelPosX = 0;     // the inner panel's authored horizontal position
    Ref<CanvasGroup> butUpgrade1Canvas;
    Ref<CanvasGroup> butUpgrade2Canvas;
    std::vector<UIObject> rscItemList;  // one per resource

    void Fields(FieldVisitor& visitor) override;

    static UITowerView* GetInstance() { return instance.Get(); }
    static bool IsOn() { return instance && instance->currentTower; }
    static void Show(UnitTower& tower);
    static void Hide();

    void UpdateDisplay();
    void UpdateResourcePanel(const std::vector<int>& costList);

    void OnUpgradeButton(int index);
    void OnSellButton();
    void OnFPSButton();
    // Moves the tower on to its next target priority, wrapping after the last.
    void OnTargetPriorityButton();
    void OnDirectionSlider();
    void OnHoverUpgradeButton(int index);
    void OnExitUpgradeButton();
    void OnHoverSellButton();
    void OnExitSellButton();

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void _Show(UnitTower& tower);
    void _Hide();
    void RemoveTower(const UnitTower& tower);
    void ConnectControls();
    void CreateCostItems();
    void TakeTextRoom();
    void FollowTowerSide(const UnitTower& tower);
    void PlacePanelOnLeft(bool left);
    void UpdateFeedback(const UnitTower& tower);
    void UpdatePrices(const UnitTower& tower);
    void MarkUnpaid(const Ref<GameObject>& button, const std::vector<int>& price, bool offered);
    void UpdateStatText(const UnitTower& tower);
    void UpdateButtons(const UnitTower& tower);
    using TextWriter = void (*)(const UnitTower& tower, std::string& text);
    // Sets `label` to what `write` appends to the emptied text buffer.
    void WriteText(const Ref<Text>& label, const UnitTower& tower, TextWriter write);
    void Fade(bool fadeIn);
    void MoveOutOfSight();
    Routine MoveOutOfSightRoutine();

    Subscription upgradingSub;
    Subscription destroyedSub;
    Subscription soldSub;
    Subscription resourceSub;
    std::vector<Subscription> controlSubs;  // the buttons' and the slider's, for the panel's whole life
    RoutineId moveOutRoutine = 0;
    bool writingDisplay = false;  // the slider reports the value the display writes; that is not the player
    bool panelOnLeft = false;     // the authored side is the right; the left is its mirror image
    std::vector<int> priceList;   // kept between refreshes: the prices follow every change of the gold
    std::string textBuffer;       // where a long text is built before its label takes it; kept between refreshes
};

}  // namespace citadel
