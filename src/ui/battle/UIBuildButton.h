#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/BuildInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class BuildManager;
class CanvasGroup;
class GameObject;
class HorizontalLayoutGroup;
class RectTransform;
class Text;
class UnitTower;

// The battle's build bar: one button per tower the level lets the player build, shown for the build point the
// player tapped (or always, when towers are dragged onto the map). It also writes the permanent upgrades bought in
// the shop into the tower database before the first frame, marks the first seven buttons while their tower is out
// of reach of the gold, and fixes the frame rate.
class UIBuildButton : public Component {
    CITADEL_COMPONENT(UIBuildButton)
public:
    static constexpr float kFadeDuration = 0.25f;  // real seconds
    static constexpr float kHideDelay = 0.25f;     // game seconds before a hidden bar leaves the screen
    static constexpr float kPieCutoff = 120;       // degrees left free below the build point
    static constexpr float kPieSize = 50;          // canvas units
    static constexpr float kPieTooltipDrop = 60;   // canvas units
    static constexpr const char* kButtonName = "BuildButton";
    static constexpr const char* kPieDummyName = "PiePosDummy";
    static constexpr const char* shortDatabaseText = "TowerDB holds {} towers; the permanent upgrades expect {}";

    static inline SceneSingleton<UIBuildButton> instance;

    // Authored: the template button and cost item (each the first of its list), the row they sit in, the cancel
    // button of drag-and-drop building and the tooltip with its labels.
    Ref<GameObject> buttonObj;
    Ref<HorizontalLayoutGroup> layoutGroup;
    Ref<GameObject> butCancelObj;
    Ref<GameObject> tooltipObj;
    Ref<Text> lbTooltipName;
    Ref<Text> lbTooltipDesp;
    Ref<GameObject> rscItemObj;

    std::vector<UIButton> buttonList;        // one per buildable tower, in the build manager's order
    std::vector<UIButton> activeButtonList;  // those offered at the stored build point
    Ref<CanvasGroup> butCancelCanvasG;
    std::optional<BuildInfo> buildInfo;  // the build point the bar shows for
    Ref<CanvasGroup> tooltipCanvasG;
    std::vector<UIObject> tooltipRscItemList;  // one cost item per resource
    Ref<GameObject> thisObj;
    Ref<RectTransform> rectT;
    Ref<CanvasGroup> canvasGroup;
    std::vector<Ref<UnitTower>> TowerDbList;
    int currentButtonID = -1;  // touch mode: the button tapped once
    Ref<GameObject> piePosDummyT;

    // The permanent upgrade levels, one per saved key of the same name.
    int GoldMine = 0;
    int GoldCooldown = 0;
    int GunRange = 0;
    int GunDamage = 0;
    int GunCrit = 0;
    int GunMiniStun = 0;
    int SlowRange = 0;
    int SlowCooldown = 0;
    int SlowDamage = 0;
    int SlowTime = 0;
    int SlowAoe = 0;
    int MissileRange = 0;
    int MissileCooldown = 0;
    int MissileDamage = 0;
    int MissileCrift = 0;
    int MissileStun = 0;
    int FireRange = 0;
    int FireDamage = 0;
    int FireCrit = 0;
    int FireStun = 0;
    int LaserRange = 0;
    int LaserCooldown = 0;
    int LaserDamage = 0;
    int LaserCrit = 0;
    int Laser1Kill = 0;
    int TreeRange = 0;
    int TreeDamage = 0;
    int TreeCrit = 0;
    int TreeStun = 0;

    void Fields(FieldVisitor& visitor) override;

    static UIBuildButton* GetInstance() { return instance.Get(); }
    // Shows the bar for a build point; nullptr does nothing.
    static void Show(const BuildInfo* bInfo);
    static void Hide();

    void OnTowerButton(GameObject* butObj, int pointerID);
    void OnHoverButton(GameObject* butObj);
    void OnExitButton(GameObject* butObj);
    void OnCancelBuildButton();

    // Writes the saved upgrade levels into the first stat block of the towers of the tower database.
    void GetTowerUpdate();
    // Marks each of the first seven buttons while the gold is below its tower's price; the argument is unused.
    void checkPriceui(std::span<const int> valueChangedList = {});

    // Screen places of `num` buttons around `screenPos` (canvas units): above it for one, beside it for two, else
    // on a ring that leaves `cutoff` degrees free below it.
    std::vector<glm::vec3> GetPieMenuPos(int num, glm::vec3 screenPos, float cutoff, float size);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadLevels();
    void CreateButtons(const BuildManager& manager);
    void AddButton(const UnitTower* tower, bool hoverCallbacks);
    void CreateRscItems();
    void InitCancelButton();
    void ShowBuildCosts();

    void _Show(const BuildInfo& bInfo);
    void _Hide();
    Routine MoveOutOfSight();
    void Fade(bool fadeIn);
    void SetHighlight(int buttonID, bool flag);
    void ClearTouchModeButton();
    void FillTooltip(const UnitTower& tower);
    void HideTooltip();
    void OnDragNDrop(bool flag);
    void OnNewBuildableTower(UnitTower& tower);
    void MoveCancelButtonToEnd();
    void LayoutPieMenu();

    int ButtonID(const GameObject* butObj) const;
    // Writes the price of the button's tower into `price`, empty when it has none.
    void BuildPrice(int buttonID, std::vector<int>& price) const;
    static bool UseDragNDrop();
    static bool TouchMode();
    static bool PieMenu();

    Subscription newTowerSub;
    Subscription dragNDropSub;
    Subscription resourceSub;
    Subscription cancelSub;
    std::vector<int> priceList;  // kept between refreshes: the prices are shown anew at every change of the gold
};

}  // namespace citadel
