#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "battle/core/GameState.h"
#include "platform/engine/Component.h"

namespace citadel {

class Unit;
class UnitCreep;
class UnitTower;

// The battle controller of a battle scene: life, win or loss, pause and fast-forward, and the order in which the
// scene's managers are initialised. Static entry points act on `instance`, the controller of the current scene.
class GameControl : public Component {
    CITADEL_COMPONENT(GameControl)
public:
    static constexpr const char* unspecifiedSceneText = "Trying to load unspecificed scene";

    bool gameStarted = false;
    _GameState gameState = _GameState::Play;
    float ffSpeed = 2.5f;
    bool fastforward = false;
    bool playerWon = false;
    int32_t levelID = 1;
    bool capLife = false;
    int32_t playerLifeCap = 0;
    int32_t playerLife = 10;
    bool enableLifeGen = false;
    float lifeRegenRate = 0.1f;  // per second
    float sellTowerRefundRatio = 0.5f;
    bool resetTargetAfterShoot = true;
    std::string nextScene;
    std::string mainMenu;
    float timeStep = 0.015f;  // fixed physics step installed when the scene starts

    static inline GameControl* instance = nullptr;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static bool IsGameStarted() { return instance->gameStarted; }
    static _GameState GetGameState() { return instance->gameState; }
    static bool IsGamePlaying() { return instance->gameState == _GameState::Play; }
    static bool IsGamePaused() { return instance->gameState == _GameState::Pause; }
    static bool IsGameOver() { return instance->gameState == _GameState::Over; }
    static bool IsFastForwardOn() { return instance->fastforward; }
    static bool HasPlayerWon() { return instance->playerWon; }
    static int GetLevelID() { return instance->levelID; }
    static int GetPlayerLife() { return instance->playerLife; }
    // -1 when life has no upper limit.
    static int GetPlayerLifeCap();
    static float GetSellTowerRefundRatio() { return instance->sellTowerRefundRatio; }
    static bool ResetTargetAfterShoot() { return instance->resetTargetAfterShoot; }

    static void StartGame() { instance->gameStarted = true; }
    static void OnCreepReachDestination(UnitCreep& unit) { instance->_OnCreepReachDestination(unit); }
    static void GainLife(int value) { instance->_GainLife(value); }
    static void GameOver(bool won) { instance->_GameOver(won); }

    static void FastForward(bool flag);
    static void FastForwardOn() { FastForward(true); }
    static void FastForwardOff() { FastForward(false); }
    static void PauseGame();
    static void ResumeGame();

    // The tower under the screen point `pointer`, or nullptr.
    static UnitTower* Select(glm::vec3 pointer);
    // Shows `tower`'s range indicator; nullptr hides every range indicator. The selected tower itself is held by
    // the interface.
    static void SelectTower(UnitTower* tower);
    static void ClearSelectedTower() { SelectTower(nullptr); }
    // Turns the direction indicator of `tower`, whose scan direction changed.
    static void TowerScanAngleChanged(const UnitTower& tower);

    static void Load(const std::string& levelName);
    static void LoadNextScene() { Load(instance->nextScene); }
    static void LoadMainMenu() { Load(instance->mainMenu); }
    static void RestartScene();

    void _OnCreepReachDestination(UnitCreep& unit);
    void _GainLife(int value);
    void _GameOver(bool won);

private:
    void InitManagers();
    void PreBuildTowers();
    Routine LifeRegenRoutine();
};

}  // namespace citadel
