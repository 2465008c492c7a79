#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/field/Construction.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/TargetMode.h"
#include "battle/field/TowerType.h"
#include "battle/units/Unit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

class BuildInfo;

// The player's defensive unit. On top of the common unit it has a kind, a construction phase shared by building,
// upgrading and selling, prices (build and upgrade costs with perk discounts, the accumulated value and the sell
// refund) and upgrades either to its next level or into another tower. Preview copies (`isSampleTower`) stand for
// a database template while the player chooses where to build it.
//
// Tower templates are the objects carrying the tower, as every other template.
class UnitTower : public Unit {
    CITADEL_COMPONENT(UnitTower)
public:
    // An object that carries a tower: what the tower database may name.
    static constexpr RefTypeCheck towerTemplate{&CarriesComponent<UnitTower>, "a tower (a template with a UnitTower)"};

    static constexpr const char* maxLevelText = "Tower is at maximum level!";
    static constexpr const char* insufficientResourceText = "Insufficient Resource";
    static constexpr const char* noNextLevelText = "no next level tower?";

    _TowerType type = _TowerType::Turret;
    _TargetMode targetMode = _TargetMode::Hybrid;
    bool disableInBuildManager = false;
    bool canBeSold = true;
    int32_t FPSWeaponID = -1;
    std::vector<Ref<GameObject>> nextLevelTowerList;  // at most two are offered
    Ref<GameObject> prevLevelTower;                   // authored content only
    std::vector<int32_t> value;                       // base prices invested so far, per resource

    bool hideWhenBuilding = false;
    Ref<GameObject> buildingEffect;
    bool destroyBuildingEffect = true;
    float destroyBuildingDuration = 1.5f;
    Ref<GameObject> builtEffect;
    bool destroyBuiltEffect = true;
    float destroyBuiltDuration = 1.5f;

    _Construction construction = _Construction::None;
    Ref<PlatformTD> occupiedPlatform;
    int32_t occupiedNode = -1;  // ID of the platform node the tower occupies; -1 for none
    float buildProgress = 0;    // 0 to 1 while constructing, 1 to 0 while deconstructing

    bool isSampleTower = false;
    Ref<GameObject> srcTower;  // for a preview copy: the template it stands for

    int32_t level = 1;  // displayed level; one more per upgrade of either kind

    // The preview copy being dragged; a weak handle, so a scene that ends mid-drag leaves no drag to the next.
    static inline Ref<UnitTower> draggedTower;

    // The tower of a template object, or nullptr.
    static UnitTower* Of(const Ref<GameObject>& towerObject);

    void Awake() override;

    // Prepares a newly placed tower (built, designer-placed or the result of a tower-to-tower upgrade); `ID` becomes
    // its instance id. Starts the routine of its kind.
    void InitTower(int ID);
    // A tower of template `source` placed at `position`: a copy from the template's pool, which comes into play as a
    // fresh copy would (see `BeginLife`). Not yet initialised: the caller runs `InitTower`.
    static UnitTower& TakeFromPool(const UnitTower& source, glm::vec3 position, glm::quat rotation);

    void Build(bool isUpgrade);
    // Deconstruction ending in a sale; the caller checks `canBeSold`.
    void UnBuild();
    void Sell();
    // "" on success, otherwise the reason. `ID` picks the next-level tower once the tower's own levels are spent.
    std::string Upgrade(int ID = 0);
    int ReadyToBeUpgrade() const;
    // The stat block upgrade `ID` leads to: the tower's own next level, else the first level of next-level tower
    // `ID`; nullptr at the top. For previews: the upgrade itself goes through `Upgrade`.
    const UnitStat* NextLevelStat(int ID = 0) const;
    // The block in force, beside the next one for comparisons.
    const UnitStat& CurrentStat() const { return ActiveStat(); }

    // The build price for a preview copy, the upgrade price (option `ID`) for a built tower; a new list each call.
    std::vector<int> GetCost(int ID = 0) const;
    // The same price written into `price`, resized to fit: a caller that keeps its list between calls prices
    // without touching the heap.
    void FillCost(std::vector<int>& price, int ID = 0) const;
    // The sell refund; a new list each call.
    std::vector<int> GetValue() const;
    // The same into `refund`, which the caller keeps: the tower panel shows it at every refresh.
    void FillValue(std::vector<int>& refund) const;
    void AddValue(const std::vector<int32_t>& list);

    float GetBuildProgress() const { return IsConstructing() ? buildProgress : 0; }
    bool IsInConstruction() override { return IsConstructing(); }
    bool IsConstructing() const { return construction != _Construction::None; }
    bool DealDamage() const;
    int GetLevel() const { return level; }
    void SetLevel(int lvl) { level = lvl; }

    // Where the tower stands; `nodeID` -1 when it occupies no route node.
    void SetPlatform(PlatformTD* platform, int nodeID);

    void SetAsSampleTower(Ref<GameObject> tower);
    // Run on a preview copy: it follows the cursor (the mouse for a negative `pointerID`, else that finger) over
    // the build tiles until a click or lift builds its template there, or the placement is cancelled.
    Routine DragNDropRoutine(int pointerID);
    static void ExitDragNDrop() { draggedTower.Reset(); }
    static bool InDragNDrop() { return static_cast<bool>(draggedTower); }

    // The stat text of the tower view for the level in force: the level's own text when it asks for one, else
    // lines built from the effective stats by kind (UnitTowerDesp.cpp).
    std::string GetDespStats() const;
    // The same written over `text`, which the caller keeps.
    void GetDespStats(std::string& text) const;

    // Also turns the range indicator's cone when this tower is the one shown.
    void ChangeScanAngle(int angle) override;
    // A tower destroyed by creeps, or a mine that went off: no refund.
    void Destroyed(float delay = 0) override;
    void RemoveFromGame();

    void Fields(FieldVisitor& visitor) override;

private:
    bool AtLastLevel() const;
    // The first-level price of next-level tower `ID`; empty when there is no such tower.
    const std::vector<int32_t>& NextTowerCost(int ID) const;
    void UpgradeToTower(int ID);

    void FitResourceLists();
    void BeginLife(const UnitTower& source);
    void StartBehaviour();
    uint32_t MaskFromTargetMode() const;

    Routine Building(bool isUpgrade, float duration, bool reverse);
    void FinishBuilding(bool isUpgrade);
    void FinishSale();
    void SetRenderersEnabled(bool flag);
    void ShowEffect(GameObject* effect, bool autoDestroy, float duration);

    Routine AOETowerRoutine();
    Routine ResourceTowerRoutine();
    Routine MineRoutine();
    bool Idle() const { return stunned || IsConstructing(); }
    void Hit(Unit& unit);

    // The outcome of one frame of drag-and-drop: keep dragging, stop, or stop and build.
    enum class DragStep { Continue, Cancel, Place };
    static DragStep ReadDragInput(int pointerID);
    static glm::vec3 DragCursor(int pointerID);
    static bool IsOverInterface(int pointerID);
    void FollowCursor(glm::vec3 cursor, const BuildInfo& info);
    void PlaceDraggedTower(const BuildInfo& info);

    std::vector<int> priceList;  // the price of an upgrade, kept for the next one
};

}  // namespace citadel
