#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/field/PathTD.h"
#include "battle/field/SpawnLimit.h"
#include "battle/field/SpawnMode.h"
#include "battle/field/Wave.h"
#include "battle/field/WaveGenerator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class UnitCreep;

// Turns the level's waves into creeps: decides when each wave starts, runs its sub-waves in parallel, counts the
// creeps of every wave still in play, pays a wave's reward when its last creep is gone and wins the battle when
// the last wave of a finite list is cleared. Endless levels take each new wave from `waveGenerator`. The static
// operations act on `instance`, the spawn manager of the current scene, and do nothing without one.
//
// A creep leaves its wave by the hub's events alone: the manager hears every creep destroyed and every creep at
// its destination, and the scene's instance counts it out, once per life (`UnitCreep::countedForWave`), whether
// it was killed, arrived (a looping creep arrives again and again), split or was parked afterwards. A creep parked
// in its pool while it still walks leaves its wave then: otherwise its wave could never be cleared.
class SpawnManager : public Component {
    CITADEL_COMPONENT(SpawnManager)
public:
    static constexpr const char* noDefaultPathText = "DefaultPath on SpawnManager not assigned, auto search for one";
    static constexpr const char* waveNotFoundText = "error!";
    static constexpr const char* noUnitText = "SpawnManager: sub-wave {} of wave {} has no creep to spawn";
    static constexpr const char* noPathText = "SpawnManager: sub-wave {} of wave {} has no path to walk";
    static constexpr const char* notACreepText = "SpawnManager: template {} carries no UnitCreep";
    // A wave that can never be cleared would hold the battle for good, so such content is refused at the start.
    static constexpr const char* subWaveRefusedText =
        "SpawnManager: sub-wave {} of wave {} has no creep to spawn; it is left out";
    static constexpr const char* waveRefusedText = "SpawnManager: wave {} has no creep to spawn; it is left out";
    // Seconds between a wave's last creep and the early call being offered again.
    static constexpr float enableSpawnDelay = 0.5f;

    _SpawnMode spawnMode = _SpawnMode::Continous;
    _SpawnLimit spawnLimit = _SpawnLimit::Finite;
    bool allowSkip = false;
    bool autoStart = false;
    float autoStartDelay = 5;  // seconds; counts down before the automatic first wave
    bool procedurallyGenerateWave = false;
    Ref<PathTD> defaultPath;  // for sub-waves that name none

    int32_t currentWaveID = -1;  // the latest wave started; -1 before the first
    bool spawning = false;
    int32_t activeUnitCount = 0;  // creeps of all waves in play
    int32_t totalSpawnCount = 0;  // source of the creeps' instance ids
    int32_t waveClearedCount = 0;
    // The authored waves (finite), or the waves in play (infinite: appended at start, removed when cleared).
    std::vector<Wave> waveList;
    WaveGenerator waveGenerator;
    float spawnCD = 0;  // seconds until the next timed start

    static inline SceneSingleton<SpawnManager> instance;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The player's request for a wave (spawn button, auto-start, bot).
    static void Spawn();
    // Registers a creep split off a dying one, before the parent is counted out; returns the child's instance id,
    // or -1 when the scene has no spawn manager.
    static int AddDestroyedSpawn(UnitCreep& unit);

    static bool IsAllWaveCleared();
    // -1 without a spawn manager or for an endless battle.
    static int GetTotalWaveCount();
    static int GetCurrentWaveID();
    // -1 when no timed start is ahead (modes other than `Continous`, or the last finite wave has started).
    static float GetTimeToNextSpawn();
    static int GetActiveUnitCount();
    static bool AutoStart();
    // The wave the next start will send: the next of an authored list, or the generated wave made ahead in an
    // endless battle; nullptr after the last one has started.
    static const Wave* GetNextWave();
    static float GetAutoStartDelay();
    bool IsSpawningStarted() const { return currentWaveID >= 0; }

    // Starts the next wave unless one is still spawning; returns the seconds until the next timed start.
    float SpawnWaveFinite();

private:
    void AssignDefaultPath();
    void PrepareWaveList();
    void PreparePools() const;
    static constexpr int kPooledSplitGenerations = 3;  // children of children of children: deeper is not authored
    void _Spawn();
    bool CanCallNextWave() const;
    // The wave a creep of `waveID` belongs to, or nullptr.
    Wave* FindWave(int waveID);
    Wave* NextWave();
    // A creep left play by being killed / by reaching the end of its path (not when it arrives destroyed).
    void OnUnitDestroyed(UnitCreep& unit);
    void OnCreepReachDestination(UnitCreep& creep);
    void OnParked(GameObject& obj);
    // Only the scene's instance counts: a second manager hears the same events.
    void CountOut(UnitCreep& creep);
    void ClearWave(Wave& wave);
    void PayReward(const Wave& wave);
    // False when the template carries no creep: the sub-wave then stops.
    bool SpawnCreep(const SubWave& subWave, int waveID, PathTD& path);
    void OnSubWaveSpawned(int waveID);
    bool OffersEarlyCall() const;
    // True while a wave after the current one is to come: always in an endless level.
    bool MoreWavesFollow() const;
    void RefuseEmptyWaves();

    Routine AutoStartRoutine();
    Routine ContinuousRoutine();
    // Takes copies: the wave list may grow or shrink while the routine waits.
    Routine SubWaveRoutine(SubWave subWave, int subWaveIndex, int waveID);
    Routine EnableSpawnRoutine();

    std::optional<Wave> upcoming;  // endless only: the wave the next start sends
    std::vector<int> rewardList;   // a cleared wave's payment per resource, kept from one wave to the next
    Subscription creepDestroyedSub;
    Subscription creepDestinationSub;
    Subscription parkedSub;
};

}  // namespace citadel
