#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "battle/core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

class Unit;
class UnitCreep;
class UnitTower;

// The battle controller of a battle scene: life, win or loss, pause and fast-forward, and the order in which the
// scene's managers are initialised. Static entry points act on `instance`, the controller of the current scene;
// without one (a scene that is no battle) queries answer as a freshly made controller would and commands do
// nothing. Its header stays within the core; its start-up, in GameControl.cpp, is the one place of the core that
// knows the managers of the folders above.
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

    static inline SceneSingleton<GameControl> instance;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static bool IsGameStarted() {
        return instance.Answer(false, [](const GameControl& c) { return c.gameStarted; });
    }
    static _GameState GetGameState() {
        return instance.Answer(_GameState::Play, [](const GameControl& c) { return c.gameState; });
    }
    static bool IsGamePlaying() { return GetGameState() == _GameState::Play; }
    static bool IsGamePaused() { return GetGameState() == _GameState::Pause; }
    static bool IsGameOver() { return GetGameState() == _GameState::Over; }
    static bool IsFastForwardOn() {
        return instance.Answer(false, [](const GameControl& c) { return c.fastforward; });
    }
    static bool HasPlayerWon() {
        return instance.Answer(false, [](const GameControl& c) { return c.playerWon; });
    }
    static int GetLevelID() {
        return instance.Answer(1, [](const GameControl& c) { return c.levelID; });
    }
    static int GetPlayerLife() {
        return instance.Answer(10, [](const GameControl& c) { return c.playerLife; });
    }
    // -1 when life has no upper limit.
    static int GetPlayerLifeCap();
    static float GetSellTowerRefundRatio() {
        return instance.Answer(0.5f, [](const GameControl& c) { return c.sellTowerRefundRatio; });
    }
    static bool ResetTargetAfterShoot() {
        return instance.Answer(true, [](const GameControl& c) { return c.resetTargetAfterShoot; });
    }

    static void StartGame() {
        instance.Tell([](GameControl& c) { c.gameStarted = true; });
    }
    static void OnCreepReachDestination(UnitCreep& unit) {
        instance.Tell([&](GameControl& c) { c._OnCreepReachDestination(unit); });
    }
    static void GainLife(int value) {
        instance.Tell([&](GameControl& c) { c._GainLife(value); });
    }
    static void GameOver(bool won) {
        instance.Tell([&](GameControl& c) { c._GameOver(won); });
    }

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
    static void LoadNextScene() {
        Load(instance.Answer(std::string(), [](const GameControl& c) { return c.nextScene; }));
    }
    static void LoadMainMenu() {
        Load(instance.Answer(std::string(), [](const GameControl& c) { return c.mainMenu; }));
    }
    static void RestartScene();

    void _OnCreepReachDestination(UnitCreep& unit);
    void _GainLife(int value);
    void _GameOver(bool won);

private:
    void SettleLife();
    void InitManagers();
    void PreBuildTowers();
    Routine LifeRegenRoutine();
};

}  // namespace citadel
