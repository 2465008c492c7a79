#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/BuildInfo.h"
#include "battle/field/BuildMode.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

// The scene's authority on where and what the player may build: the buildable towers (the database minus this
// level's exclusions, plus perk unlocks) with one hidden preview copy each, and the build platforms, snapped to a
// square grid. Tells what may be built under a screen point and builds it: price test and payment, creation and
// initialisation of the tower and occupation of its tile (which on walkable platforms re-routes the creeps).
class BuildManager : public Component {
    CITADEL_COMPONENT(BuildManager)
public:
    static constexpr const char* selectBuildPointText = "Select a Build Point First";
    static constexpr const char* invalidPositionText = "Invalid build position";
    static constexpr const char* beforeSpawnText = "Cant Build Tower before spawn start";
    static constexpr const char* insufficientResourceText = "Insufficient Resource";
    static constexpr const char* noPlatformText = "no platform found for pre-placed tower";
    // Why a tile under the pointer takes no tower; the refusals of taps, drops and build buttons alike.
    static constexpr const char* tileTakenText = "That tile is taken";
    static constexpr const char* towerNotAllowedText = "That tower cannot be built on this platform";
    static constexpr const char* routeBlockedText = "A tower there would block the creeps' way";
    static constexpr const char* notInBuildPhaseText = "No building while creeps are on the field";

    _BuildMode buildMode = _BuildMode::PointNBuild;
    float gridSize = 1.5f;  // raised to at least 0.25 at `Init`
    bool disableBuildWhenInPlay = false;
    std::vector<Ref<PlatformTD>> buildPlatforms;
    std::vector<int32_t> unavailableTowerIDList;  // template ids excluded from this level
    std::vector<int32_t> availableTowerIDList;
    std::vector<Ref<GameObject>> towerList;  // buildable templates: database order, perk unlocks appended
    int32_t towerCount = 0;                  // only grows; the source of tower instance ids
    std::vector<Ref<UnitTower>> sampleTowerList;
    int32_t currentSampleID = -1;

    LayerMask maskPlatform = LayerMask::Of(Citadel::GetLayerPlatform());
    LayerMask maskAll = maskPlatform | LayerMask::Of(Citadel::GetLayerTerrain());
    // Units and shoot objects pass over tiles; only other things on a tile hide the hover indicator.
    LayerMask maskIndicator = maskAll | LayerMask::Of(Citadel::GetLayerTower()) |
                              LayerMask::Of(Citadel::GetLayerCreep()) | LayerMask::Of(Citadel::GetLayerCreepF()) |
                              LayerMask::Of(Citadel::GetLayerShootObject());

    // The hover indicator and the build-tile indicator: plain objects under the manager, hidden when cleared.
    Ref<GameObject> indicatorCursor;
    Ref<GameObject> indicatorBuildTile;

    static inline SceneSingleton<BuildManager> instance;

    void Fields(FieldVisitor& visitor) override;
    // Scene initialisation, after the paths: buildable towers, platforms and indicators. The tower pools are filled
    // once the whole scene has woken, while it loads.
    void Init();
    // The preview copies, and the tower pools of a scene put together in place rather than loaded.
    void Start() override;
    void OnDestroy() override;

    float GetGridSize() const { return gridSize; }
    bool UseDragNDrop() const { return buildMode == _BuildMode::DragNDrop; }
    int GetTowerCount() const { return towerCount; }
    const std::vector<Ref<GameObject>>& GetTowerList() const { return towerList; }
    int GetTowerListCount() const { return static_cast<int>(towerList.size()); }

    // What may be built on the tile under the screen point, written over `info`; `towerID` is a template id, -1
    // for every tower. Only asks: the taps, drags and build buttons that act on the answer show it themselves. The
    // caller keeps the record, so that its tower list keeps its room from one check to the next: a bot and a drag
    // check many tiles a frame.
    void CheckBuildPoint(glm::vec3 pointer, BuildInfo& info, int towerID = -1) const;
    // The same question asked again for the tile of an earlier answer, which the battle may have changed since;
    // `into` may be `earlier` itself.
    void CheckBuildTile(const BuildInfo& earlier, BuildInfo& into, int towerID = -1) const;
    // "" for a tile that takes a tower, else what stands in the way, in the player's words.
    static std::string RefusalText(const BuildInfo& info);
    // The centre of the cell of `platform` under `hitPos`.
    glm::vec3 GetTilePos(const PlatformTD& platform, glm::vec3 hitPos) const;

    // The build button's action for buildable tower `ID`: builds at once (point-and-build) or starts dragging.
    std::string BuildTower(int ID, const BuildInfo* bInfo, int pointerID = -1);
    // "" on success, otherwise the reason; `bInfo` nullptr when no tile was chosen.
    std::string _BuildTower(const UnitTower& tower, const BuildInfo* bInfo);
    std::string StartDragNDrop(int ID, int pointerID = -1);
    static bool InDragNDrop() { return UnitTower::InDragNDrop(); }
    static void ExitDragNDrop() { UnitTower::ExitDragNDrop(); }

    void ShowSampleTower(int ID, const BuildInfo* buildInfo);
    void ClearSampleTower();
    // nullptr when there is none.
    UnitTower* GetSampleTower(int ID) const;
    UnitTower* GetSampleTower(const UnitTower& tower) const;
    UnitTower* GetBuildableTower(int towerID) const;

    void AddNewTower(UnitTower& newTower);
    void PreBuildTower(UnitTower& tower);

    void SetTileIndicator(glm::vec3 cursor);
    void ClearTileIndicator();
    // Shows the tile of a build point, coloured by its status; a record without a tile clears the indicator.
    void ShowBuildTileIndicator(const BuildInfo& info);
    void ClearBuildTileIndicator();

private:
    void CollectTowers();
    void InitPlatform(PlatformTD& platform);
    void FormatPlatform(PlatformTD& platform) const;
    void AllowTowers(PlatformTD& platform) const;
    void MakeSampleTower(const Ref<GameObject>& tower);
    void PrepareTowerPools() const;
    void PrepareTowerPool(const UnitTower& tower) const;
    static void PrepareEffectPools(const UnitTower& tower, int copies);
    int BuildTileCount() const;
    GameObject& MakeIndicator(const char* name, glm::vec4 color);
    static void PlaceIndicator(GameObject* indicator, glm::vec3 position, glm::quat rotation);

    // The build platform under the screen point and where the ray met it; nullptr when there is none.
    PlatformTD* PlatformUnder(glm::vec3 pointer, glm::vec3& hitPoint) const;
    bool IsTileTaken(glm::vec3 tile, LayerMask ignored) const;
    bool IsBuildPlatform(const PlatformTD* platform) const;
    int TowerListIndex(int towerID) const;
    void CheckTileOf(BuildInfo& info, int towerID) const;
    void CheckTile(BuildInfo& info, const PlatformTD& platform, int towerID) const;
    void KeepMinesOnBlockedTile(BuildInfo& info, int towerID) const;
    static bool AnyCreepInPlay();
    std::string PlaceTower(const UnitTower& tower, const BuildInfo& bInfo);

    Subscription sceneLoadedSub;
    std::vector<int> priceList;  // the price of the last build, kept for the next one
    BuildInfo buildCheck;        // a build's fresh look at its tile, kept for the next build
    // What a tile check (or a build's search for its platform) found there; kept between checks, which the build
    // indicator and a bot run many times a frame, so that checking does not touch the heap.
    mutable std::vector<Collider*> overlapList;
};

}  // namespace citadel
