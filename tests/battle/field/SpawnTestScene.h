#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/PathTD.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/Wave.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace citadel::test {

// What the spawn manager and the controller announce during a test.
struct SpawnAnnouncements {
    std::vector<int> newWave;
    std::vector<int> waveCleared;
    std::vector<float> spawnTimer;
    int enableSpawn = 0;
    std::vector<int> life;
    std::vector<bool> gameOver;
    Subscription newWaveSub = Citadel::onNewWaveE.Subscribe([this](int id) { newWave.push_back(id); });
    Subscription clearedSub = Citadel::onWaveClearedE.Subscribe([this](int id) { waveCleared.push_back(id); });
    Subscription timerSub = Citadel::onSpawnTimerE.Subscribe([this](float time) { spawnTimer.push_back(time); });
    Subscription enableSub = Citadel::onEnableSpawnE.Subscribe([this] { ++enableSpawn; });
    Subscription lifeSub = Citadel::onLifeE.Subscribe([this](int value) { life.push_back(value); });
    Subscription overSub = Citadel::onGameOverE.Subscribe([this](bool won) { gameOver.push_back(won); });
};

// A battle scene with resources, a controller with 20 life, one straight path and a creep template of
// 100 hit points; the spawn manager is added by each test with its own settings.
class SpawnTestScene {
public:
    static constexpr float kPathLength = 1000;  // creeps never arrive unless a test shortens the path

    explicit SpawnTestScene(float pathLength = kPathLength) {
        Random::InitState(11);
        scene.Add<ResourceManager>("ResourceManager");
        scene.Add<GameControl>("GameControl", [](GameControl& control) { control.playerLife = 20; });
        path = &AddPath("Path", {{0, 0, 0}, {pathLength, 0, 0}});
        creep = &AddCreepTemplate("Creep");
    }

    PathTD& AddPath(const char* name, const std::vector<glm::vec3>& points) {
        PathTD& added = scene.Add<PathTD>(name);
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& waypoint = GameObject::Create(std::string(name) + "WP" + std::to_string(i));
            waypoint.GetTransform().SetPosition(points[i]);
            added.wpList.emplace_back(&waypoint);
        }
        added.Init();
        return added;
    }

    // A template outside every scene, as loaded content is.
    UnitCreep& AddCreepTemplate(const char* name, const std::function<void(UnitCreep&)>& author = {}) {
        GameObject& object = library->GetTransform().AdoptChild(std::make_unique<GameObject>(name));
        UnitCreep& unit = object.AddComponent<UnitCreep>();
        unit.stats.emplace_back();
        unit.defaultHP = 100;
        unit.defaultShield = 0;
        unit.moveSpeed = 3;
        if (author) author(unit);
        return unit;
    }

    // Adds the manager and runs the frame in which it sets up.
    SpawnManager& AddManager(const std::function<void(SpawnManager&)>& configure) {
        SpawnManager& manager = scene.Add<SpawnManager>("SpawnManager", [&](SpawnManager& m) {
            m.defaultPath = path;
            configure(m);
        });
        scene.engine.Frame(kFrame);
        return manager;
    }

    // `count` creeps of `unit` after `delay` seconds, `interval` apart.
    static SubWave Group(UnitCreep& unit, int count, float interval = 1, float delay = 0) {
        SubWave subWave;
        subWave.unit = &unit.GetGameObject();
        subWave.count = count;
        subWave.interval = interval;
        subWave.delay = delay;
        return subWave;
    }
    static Wave WaveOf(std::vector<SubWave> subWaves, float duration = 10) {
        Wave wave;
        wave.subWaveList = std::move(subWaves);
        wave.duration = duration;
        return wave;
    }

    // The creeps spawned and not yet killed or arrived, in scene order.
    std::vector<UnitCreep*> CreepsInPlay() {
        std::vector<UnitCreep*> found;
        for (UnitCreep* unit : scene.engine.Scenes().FindObjectsOfType<UnitCreep>())
            if (!unit->IsDestroyed()) found.push_back(unit);
        return found;
    }
    // Kills every creep in play, in the order found.
    void KillAll() {
        for (UnitCreep* unit : CreepsInPlay()) unit->Destroyed(0);
    }

    void RunSeconds(double seconds) { scene.RunSeconds(seconds); }

    BattleTestScene scene;
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    PathTD* path = nullptr;
    UnitCreep* creep = nullptr;
};

}  // namespace citadel::test
