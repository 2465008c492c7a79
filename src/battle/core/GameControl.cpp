#include "battle/core/GameControl.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "battle/abilities/AbilityManager.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/RegenAccumulator.h"
#include "battle/core/ResourceManager.h"
#include "battle/core/SaturatingInt.h"
#include "battle/field/BuildManager.h"
#include "battle/field/GridNodeGenerator.h"
#include "battle/field/PathFinder.h"
#include "battle/field/PathTD.h"
#include "battle/field/RangeIndicatorControl.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "battle/units/Unit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelRaycast.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(GameControl);

void GameControl::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("ffSpeed", ffSpeed, FieldRange::AtLeast(0));
    visitor.Field("levelID", levelID, FieldRange::AtLeast(0));
    visitor.Field("capLife", capLife);
    visitor.Field("playerLifeCap", playerLifeCap, FieldRange::AtLeast(0));
    visitor.Field("playerLife", playerLife, FieldRange::AtLeast(0));
    visitor.Field("enableLifeGen", enableLifeGen);
    visitor.Field("lifeRegenRate", lifeRegenRate, FieldRange::AtLeast(0));
    visitor.Field("sellTowerRefundRatio", sellTowerRefundRatio, FieldRange::Between(0, 1));
    visitor.Field("resetTargetAfterShoot", resetTargetAfterShoot);
    visitor.Field("nextScene", nextScene);
    visitor.Field("mainMenu", mainMenu);
    visitor.Field("timeStep", timeStep, FieldRange::Between(0.001, 1));
}

// Runs when the scene wakes, before any battle component has its first frame: every manager is ready by then.
void GameControl::Awake() {
    Time::SetFixedDeltaTime(timeStep);
    Screen::sleepTimeout = Screen::kNeverSleep;
    instance.Set(*this);
    ObjectPoolManager::Init();
    InitManagers();
    Time::SetTimeScale(1.0f);
}

// The managers in the order they depend on each other: the node graphs before the path finder that searches
// them, the paths (whose platforms ask for sub-paths) after both. Those the scene does not have are skipped;
// abilities and the first-person mode take their places before the range indicator as they join the game. The
// build manager comes after the paths: it formats the platforms whose node graphs the paths asked for. The range
// indicator is last, since it only shows what the others have set up.
void GameControl::InitManagers() {
    SceneManager& scenes = Engine::Current().Scenes();
    if (auto* generator = scenes.FindObjectOfType<GridNodeGenerator>(true)) generator->Init();
    if (auto* finder = scenes.FindObjectOfType<PathFinder>(true)) finder->Init();
    for (PathTD* path : scenes.FindObjectsOfType<PathTD>(true)) path->Init();
    Citadel::InitDB();
    if (auto* resources = scenes.FindObjectOfType<ResourceManager>(true)) resources->Init();
    if (auto* perks = scenes.FindObjectOfType<PerkManager>(true)) perks->Init();
    if (auto* build = scenes.FindObjectOfType<BuildManager>(true)) build->Init();
    if (auto* abilities = scenes.FindObjectOfType<AbilityManager>(true)) abilities->Init();
    if (auto* indicator = scenes.FindObjectOfType<RangeIndicatorControl>(true)) indicator->Init();
}

// Designer-placed towers occupy their platforms and act as built towers from the first frame.
void GameControl::PreBuildTowers() {
    BuildManager* build = BuildManager::instance.Get();
    if (build == nullptr) return;
    for (UnitTower* tower : Engine::Current().Scenes().FindObjectsOfType<UnitTower>())
        if (!tower->isSampleTower) build->PreBuildTower(*tower);
}

void GameControl::Start() {
    PreBuildTowers();
    // Projectiles never hit each other.
    const int shootLayer = Citadel::GetLayerShootObject();
    Physics::IgnoreLayerCollision(shootLayer, shootLayer, true);
    if (capLife) playerLife = std::min(playerLife, GetPlayerLifeCap());
    SettleLife();
    if (enableLifeGen) StartRoutine(LifeRegenRoutine());
}

void GameControl::OnDestroy() { instance.Clear(*this); }

int GameControl::GetPlayerLifeCap() {
    return instance.Answer(
        -1, [](const GameControl& c) { return c.capLife ? c.playerLifeCap + PerkManager::GetLifeCapModifier() : -1; });
}

// Game time, so nothing accrues while paused; the fraction below one life carries over to the next second.
Routine GameControl::LifeRegenRoutine() {
    RegenAccumulator accumulated;
    while (true) {
        co_await Seconds(1.0f);
        const int whole = accumulated.Add(lifeRegenRate + PerkManager::GetLifeRegenModifier());
        if (whole >= 1) _GainLife(whole);
    }
}

void GameControl::_OnCreepReachDestination(UnitCreep& unit) {
    const int lifeCost = unit.lifeCost;
    playerLife = SaturatingAdd(playerLife, SaturatingNegate(lifeCost));
    Citadel::OnLife(-lifeCost);  // the full cost, even when life stopped at 0
    SettleLife();
}

// A negative gain (a creep authored to cost life when killed, a cap lowered below the life) is a loss like any.
void GameControl::_GainLife(int value) {
    playerLife = SaturatingAdd(playerLife, value);
    if (capLife) playerLife = std::min(playerLife, GetPlayerLifeCap());
    Citadel::OnLife(value);  // what was asked for, not what the cap left
    SettleLife();
}

// Life never stands below 0, and whatever brings it to 0 loses the battle.
void GameControl::SettleLife() {
    if (playerLife > 0) return;
    playerLife = 0;
    _GameOver(false);
}

void GameControl::_GameOver(bool won) {
    if (gameState == _GameState::Over) return;  // the first result stands
    playerWon = won;
    ResourceManager::OnGameOver(won);
    gameState = _GameState::Over;
    Citadel::OnGameOver(won);
}

void GameControl::FastForward(bool flag) {
    instance.Tell([&](GameControl& c) {
        Time::SetTimeScale(flag ? c.ffSpeed : 1.0f);
        c.fastforward = flag;
        Citadel::OnFastForward(flag);
    });
}

void GameControl::PauseGame() {
    instance.Tell([](GameControl& c) {
        FastForward(false);
        c.gameState = _GameState::Pause;
        Time::SetTimeScale(0.0f);
    });
}

void GameControl::ResumeGame() {
    instance.Tell([](GameControl& c) {
        c.gameState = _GameState::Play;
        Time::SetTimeScale(1.0f);
    });
}

// A tower's collider is sized for the battle and often covers only its foot, so a tap is also tried against every
// part of the towers' models; the nearest hit of either kind wins. Preview copies are no towers to select.
UnitTower* GameControl::Select(glm::vec3 pointer) {
    Camera* camera = Camera::main();
    if (camera == nullptr) return nullptr;
    const Ray ray = camera->ScreenPointToRay(pointer);
    UnitTower* picked = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    if (Physics::Raycast(ray, nearest, LayerMask::Of(Citadel::GetLayerTower()), hit)) {
        picked = hit.collider->GetGameObject().GetComponent<UnitTower>();
        if (picked != nullptr) nearest = hit.distance;
    }
    const Scene* scene = camera->GetGameObject().GetScene();
    if (scene == nullptr) return picked;
    std::vector<UnitTower*> towers;
    scene->CollectComponents(towers, false);
    for (UnitTower* tower : towers) {
        float distance = 0;
        if (tower->isSampleTower || tower->IsDestroyed()) continue;
        if (ModelRaycast::Raycast(tower->GetGameObject(), ray, distance) && distance < nearest) {
            nearest = distance;
            picked = tower;
        }
    }
    return picked;
}

void GameControl::SelectTower(UnitTower* tower) { RangeIndicatorControl::Show(tower); }

void GameControl::TowerScanAngleChanged(const UnitTower& tower) { RangeIndicatorControl::TurnDirection(tower); }

void GameControl::Load(const std::string& levelName) {
    if (levelName.empty()) {
        spdlog::warn(unspecifiedSceneText);
        return;
    }
    Time::SetTimeScale(1.0f);
    Engine::Current().Scenes().LoadScene(levelName);
}

void GameControl::RestartScene() {
    ResourceManager::OnRestartLevel();
    Time::SetTimeScale(1.0f);
    if (Scene* scene = Engine::Current().Scenes().GetActiveScene()) Load(scene->Name());
}

}  // namespace citadel
