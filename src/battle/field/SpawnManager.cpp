#include "battle/field/SpawnManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "battle/abilities/AbilityManager.h"
#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/core/ResourceManager.h"
#include "battle/core/SaturatingInt.h"
#include "battle/field/PathTD.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SpawnManager);

namespace {

bool IsBattleOver() { return GameControl::IsGameOver(); }

// An override replaces the template's value only when it is positive.
float Overridden(float overrideValue, float templateValue) { return overrideValue > 0 ? overrideValue : templateValue; }

// The longest section any path of the scene can hand a creep.
size_t MostSectionPoints() {
    size_t most = 1;
    for (const PathTD* path : Engine::Current().Scenes().FindObjectsOfType<PathTD>())
        most = std::max(most, path->MostSectionPoints());
    return most;
}

// Parked copies take the room of the longest section now, so that no creep's first walk of a section grows its
// list of points.
void ReserveSections(const Pool& pool, size_t points) {
    for (const Ref<GameObject>& copy : pool.inactiveList)
        if (UnitCreep* creep = copy ? copy.Get()->GetComponent<UnitCreep>() : nullptr) creep->subPath.reserve(points);
}

}  // namespace

void SpawnManager::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("spawnMode", spawnMode);
    visitor.Field("spawnLimit", spawnLimit);
    visitor.Field("allowSkip", allowSkip);
    visitor.Field("autoStart", autoStart);
    visitor.Field("autoStartDelay", autoStartDelay, FieldRange::AtLeast(0));
    visitor.Field("procedurallyGenerateWave", procedurallyGenerateWave);
    visitor.Field("defaultPath", defaultPath);
    visitor.Field("waveList", waveList);
    visitor.Field("waveGenerator", waveGenerator);
}

void SpawnManager::Awake() { instance.Set(*this); }

void SpawnManager::OnEnable() {
    creepDestroyedSub = Citadel::onCreepDestroyedE.Subscribe([this](UnitCreep& unit) { OnUnitDestroyed(unit); });
    creepDestinationSub =
        Citadel::onCreepDestinationE.Subscribe([this](UnitCreep& creep) { OnCreepReachDestination(creep); });
    parkedSub = ObjectPoolManager::onParkedE.Subscribe([this](GameObject& obj) { OnParked(obj); });
}

void SpawnManager::OnDisable() {
    creepDestroyedSub.Reset();
    creepDestinationSub.Reset();
    parkedSub.Reset();
}

// In Start, not Awake: the paths and the creep database are initialised while the scene wakes.
void SpawnManager::Start() {
    AssignDefaultPath();
    PrepareWaveList();
    PreparePools();
    // A wave that has spawned waits a moment before the early call is offered; the next may be called and spawned
    // meanwhile, so each wave of the list may be waiting at once.
    ReserveRoutineRuns(std::max<size_t>(waveList.size(), 1), [this] { return EnableSpawnRoutine(); });
    if (autoStart) StartRoutine(AutoStartRoutine());
}

void SpawnManager::OnDestroy() { instance.Clear(*this); }

void SpawnManager::AssignDefaultPath() {
    if (defaultPath) return;
    spdlog::warn(noDefaultPathText);
    defaultPath = Engine::Current().Scenes().FindObjectOfType<PathTD>();
}

void SpawnManager::PrepareWaveList() {
    const bool generated = spawnLimit == _SpawnLimit::Infinite || procedurallyGenerateWave;
    if (generated) {
        waveGenerator.Init();
        if (waveGenerator.pathList.empty() && defaultPath) waveGenerator.pathList.push_back(defaultPath);
    }
    if (spawnLimit == _SpawnLimit::Infinite) {
        waveList.clear();
        upcoming = waveGenerator.Generate(currentWaveID + 1);
        return;
    }
    for (size_t i = 0; i < waveList.size(); ++i) {
        // Without a path the generator has nothing to offer: the authored wave stays.
        if (generated)
            if (std::optional<Wave> wave = waveGenerator.Generate(static_cast<int>(i))) waveList[i] = std::move(*wave);
    }
    RefuseEmptyWaves();
    for (size_t i = 0; i < waveList.size(); ++i) waveList[i].waveID = static_cast<int32_t>(i);
}

namespace {

using CreepCounts = std::vector<std::pair<GameObject*, int>>;

int& CountOf(CreepCounts& counts, GameObject* prefab) {
    for (auto& [known, count] : counts)
        if (known == prefab) return count;
    return counts.emplace_back(prefab, 0).second;
}

// `count` creeps of `prefab` and the children they split into, `generations` deep.
void AddCreeps(CreepCounts& counts, GameObject* prefab, int64_t count, int generations) {
    if (prefab == nullptr || count <= 0) return;
    int& counted = CountOf(counts, prefab);
    counted = static_cast<int>(std::min<int64_t>(counted + count, std::numeric_limits<int>::max()));
    const UnitCreep* creep = prefab->GetComponent<UnitCreep>();
    if (creep != nullptr && generations > 0)
        AddCreeps(counts, creep->spawnUponDestroyed.Get(),
                  std::min<int64_t>(count * creep->spawnUponDestroyedCount, std::numeric_limits<int>::max()),
                  generations - 1);
}

}  // namespace

// Each creep template's pool holds, before the first wave, as many copies as the largest wave brings of it, split
// children included, so that no wave copies templates while it is fought; so do the pools of their death effects.
// The lists creeps subscribe to get room for them all, and each copy room for the points of any section it walks.
// A generated list is not known ahead: its pools grow with its waves.
void SpawnManager::PreparePools() const {
    if (!ObjectPoolManager::instance) return;
    CreepCounts largest;
    CreepCounts wave;
    for (const Wave& authored : waveList) {
        wave.clear();
        for (const SubWave& subWave : authored.subWaveList)
            AddCreeps(wave, subWave.unit.Get(), subWave.count, kPooledSplitGenerations);
        for (const auto& [prefab, count] : wave) {
            int& most = CountOf(largest, prefab);
            most = std::max(most, count);
        }
    }
    size_t creeps = 0;
    const size_t sectionPoints = MostSectionPoints();
    for (const auto& [prefab, count] : largest) {
        const int pool = ObjectPoolManager::New(prefab, count);
        if (pool >= 0) ReserveSections(ObjectPoolManager::instance->poolList[static_cast<size_t>(pool)], sectionPoints);
        // Each creep of a wave may fall within the time its death effect shows: an area attack takes a crowd.
        const UnitCreep* creep = prefab->GetComponent<UnitCreep>();
        if (GameObject* effect = creep ? creep->destroyedEffObj.Get() : nullptr) ObjectPoolManager::New(effect, count);
        creeps += static_cast<size_t>(count);
    }
    UnitCreep::ReserveSubscriptions(creeps);
}

// A sub-wave without a creep never reports itself spawned, and a wave without a creep is never cleared: either
// would leave the battle waiting forever. Indices in the messages are those of the authored list.
void SpawnManager::RefuseEmptyWaves() {
    for (size_t w = 0; w < waveList.size(); ++w) {
        std::vector<SubWave>& subWaves = waveList[w].subWaveList;
        for (size_t i = subWaves.size(); i-- > 0;) {
            if (subWaves[i].unit && subWaves[i].count > 0) continue;
            spdlog::error(subWaveRefusedText, i, w);
            subWaves.erase(subWaves.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (subWaves.empty()) spdlog::error(waveRefusedText, w);
    }
    std::erase_if(waveList, [](const Wave& wave) { return wave.subWaveList.empty(); });
}

void SpawnManager::Spawn() {
    if (SpawnManager* manager = instance.Get()) manager->_Spawn();
}

void SpawnManager::_Spawn() {
    if (IsBattleOver()) return;
    if (currentWaveID < 0) {
        if (spawnMode == _SpawnMode::Continous)
            StartRoutine(ContinuousRoutine());
        else
            SpawnWaveFinite();
        GameControl::StartGame();
        return;
    }
    if (!CanCallNextWave()) return;
    const int before = currentWaveID;
    const float duration = SpawnWaveFinite();
    // Only a wave that started restarts the countdown; a refused start leaves it running.
    if (currentWaveID != before) spawnCD = duration;
}

bool SpawnManager::CanCallNextWave() const {
    if (spawnMode != _SpawnMode::Round) return allowSkip;
    if (spawnLimit == _SpawnLimit::Infinite) return waveList.empty();
    return currentWaveID < static_cast<int>(waveList.size()) && waveList[static_cast<size_t>(currentWaveID)].cleared;
}

float SpawnManager::SpawnWaveFinite() {
    if (spawning) return 0;
    spawning = true;
    currentWaveID += 1;
    // Past the last finite wave the flag stays set, so no further start is ever made.
    Wave* wave = NextWave();
    if (wave == nullptr) return 0;
    Citadel::OnNewWave(currentWaveID + 1);
    if (spawnMode == _SpawnMode::Continous && MoreWavesFollow()) Citadel::OnSpawnTimer(wave->duration);
    const float duration = wave->duration;
    const int waveID = wave->waveID;
    // By index, not through `wave`: a routine that spawns at once may append to the list this wave lives in. Each
    // routine takes its sub-wave by value as it is made.
    const size_t index = static_cast<size_t>(wave - waveList.data());
    const size_t subWaves = wave->subWaveList.size();
    for (size_t i = 0; i < subWaves; ++i)
        StartRoutine(SubWaveRoutine(waveList[index].subWaveList[i], static_cast<int>(i), waveID));
    return duration;
}

// The wave `currentWaveID` names: the authored entry, or the generated one made ahead (made now if it was not),
// appended to the list while the one after it is made for the preview.
Wave* SpawnManager::NextWave() {
    if (spawnLimit == _SpawnLimit::Finite)
        return currentWaveID < static_cast<int>(waveList.size()) ? &waveList[static_cast<size_t>(currentWaveID)]
                                                                 : nullptr;
    if (!upcoming || upcoming->waveID != currentWaveID) upcoming = waveGenerator.Generate(currentWaveID);
    if (!upcoming) return nullptr;
    waveList.push_back(std::move(*upcoming));
    upcoming = waveGenerator.Generate(currentWaveID + 1);
    return &waveList.back();
}

Wave* SpawnManager::FindWave(int waveID) {
    if (spawnLimit == _SpawnLimit::Finite)
        return waveID >= 0 && waveID < static_cast<int>(waveList.size()) ? &waveList[static_cast<size_t>(waveID)]
                                                                         : nullptr;
    auto found = std::find_if(waveList.begin(), waveList.end(), [waveID](const Wave& w) { return w.waveID == waveID; });
    return found == waveList.end() ? nullptr : &*found;
}

Routine SpawnManager::SubWaveRoutine(SubWave subWave, int subWaveIndex, int waveID) {
    if (!subWave.unit) {
        spdlog::warn(noUnitText, subWaveIndex, waveID);
        co_return;
    }
    co_await Seconds(subWave.delay);
    for (int i = 0; i < subWave.count; ++i) {
        // Looked up per creep: the path or the template may leave the scene while the sub-wave waits.
        PathTD* path = subWave.path ? subWave.path.Get() : defaultPath.Get();
        if (path == nullptr || !path->GetSpawnPoint()) {
            spdlog::warn(noPathText, subWaveIndex, waveID);
            co_return;
        }
        if (!subWave.unit) {
            spdlog::warn(noUnitText, subWaveIndex, waveID);
            co_return;
        }
        if (!SpawnCreep(subWave, waveID, *path)) co_return;
        if (i + 1 < subWave.count) co_await Seconds(subWave.interval);
    }
    OnSubWaveSpawned(waveID);
}

bool SpawnManager::SpawnCreep(const SubWave& subWave, int waveID, PathTD& path) {
    GameObject* prefab = subWave.unit.Get();
    const UnitCreep* unitC = prefab->GetComponent<UnitCreep>();
    const Transform& spawnPoint = path.GetSpawnPoint()->GetTransform();
    GameObject* spawned = nullptr;
    if (unitC != nullptr)
        spawned = ObjectPoolManager::Spawn(prefab, spawnPoint.GetPosition(), spawnPoint.GetRotation());
    UnitCreep* creep = spawned ? spawned->GetComponent<UnitCreep>() : nullptr;
    if (creep == nullptr) {
        spdlog::error(notACreepText, prefab->name);
        if (spawned) ObjectPoolManager::Unspawn(spawned);
        return false;
    }
    creep->defaultHP = Overridden(subWave.overrideHP, unitC->defaultHP);
    creep->defaultShield = Overridden(subWave.overrideShield, unitC->defaultShield);
    creep->moveSpeed = Overridden(subWave.overrideMoveSpd, unitC->moveSpeed);
    creep->Init(path, totalSpawnCount, waveID, nullptr);
    activeUnitCount += 1;
    totalSpawnCount += 1;
    if (Wave* wave = FindWave(waveID)) wave->activeUnitCount += 1;
    return true;
}

void SpawnManager::OnSubWaveSpawned(int waveID) {
    Wave* wave = FindWave(waveID);
    if (wave == nullptr) return;
    wave->subWaveSpawnedCount += 1;
    if (wave->subWaveSpawnedCount < static_cast<int>(wave->subWaveList.size())) return;
    wave->spawned = true;
    spawning = false;
    StartRoutine(EnableSpawnRoutine());
}

Routine SpawnManager::EnableSpawnRoutine() {
    co_await Seconds(enableSpawnDelay);
    if (OffersEarlyCall()) Citadel::OnEnableSpawn();
}

bool SpawnManager::OffersEarlyCall() const { return MoreWavesFollow() && spawnMode != _SpawnMode::Round && allowSkip; }

bool SpawnManager::MoreWavesFollow() const {
    return spawnLimit == _SpawnLimit::Infinite || currentWaveID < static_cast<int>(waveList.size()) - 1;
}

Routine SpawnManager::AutoStartRoutine() {
    while (currentWaveID < 0 && autoStartDelay > 0) {
        co_await NextFrame{};
        autoStartDelay -= Time::DeltaTime();
        spawnCD = autoStartDelay;
    }
    if (currentWaveID < 0) _Spawn();
}

Routine SpawnManager::ContinuousRoutine() {
    spawnCD = SpawnWaveFinite();
    while (spawnLimit == _SpawnLimit::Infinite || currentWaveID < static_cast<int>(waveList.size())) {
        co_await NextFrame{};
        if (spawnCD > 0) spawnCD -= Time::DeltaTime();
        if (spawnCD > 0) continue;
        if (IsBattleOver()) co_return;
        spawnCD = SpawnWaveFinite();
    }
}

void SpawnManager::OnUnitDestroyed(UnitCreep& unit) { CountOut(unit); }

void SpawnManager::OnCreepReachDestination(UnitCreep& creep) {
    if (!creep.IsDestroyed()) CountOut(creep);
}

// A creep killed or arrived was counted out already; `CountOut` counts each life once.
void SpawnManager::OnParked(GameObject& obj) {
    if (UnitCreep* creep = obj.GetComponent<UnitCreep>()) CountOut(*creep);
}

void SpawnManager::CountOut(UnitCreep& creep) {
    if (instance.Get() != this || IsBattleOver()) return;
    if (creep.countedForWave) return;
    creep.countedForWave = true;
    activeUnitCount -= 1;
    Wave* wave = FindWave(creep.waveID);
    if (wave == nullptr) {
        spdlog::error(waveNotFoundText);
        return;
    }
    wave->activeUnitCount -= 1;
    if (wave->spawned && wave->activeUnitCount == 0) ClearWave(*wave);
    if (spawnMode == _SpawnMode::WaveCleared && !IsAllWaveCleared() && activeUnitCount == 0 && !spawning)
        SpawnWaveFinite();
}

void SpawnManager::ClearWave(Wave& wave) {
    wave.cleared = true;
    waveClearedCount += 1;
    Citadel::OnWaveCleared(wave.waveID);
    PayReward(wave);
    if (spawnLimit == _SpawnLimit::Infinite) std::erase_if(waveList, [](const Wave& w) { return w.cleared; });
    if (IsAllWaveCleared()) {
        GameControl::GameOver(true);
    } else if (spawnMode == _SpawnMode::Round) {
        Citadel::OnEnableSpawn();
    }
}

void SpawnManager::PayReward(const Wave& wave) {
    // One entry per resource: a shorter authored list pays nothing for the resources it leaves out.
    rewardList.assign(wave.rscGainList.begin(), wave.rscGainList.end());
    rewardList.resize(static_cast<size_t>(ResourceManager::GetResourceCount()), 0);
    ResourceManager::GainResource(rewardList, PerkManager::GetRscWaveCleared());
    GameControl::GainLife(SaturatingAdd(wave.lifeGain, PerkManager::GetLifeWaveClearedModifier()));
    AbilityManager::GainEnergy(
        SaturatingAdd(wave.energyGain, SaturatingTruncate(PerkManager::GetEnergyWaveClearedModifier())));
}

int SpawnManager::AddDestroyedSpawn(UnitCreep& unit) {
    SpawnManager* manager = instance.Get();
    if (manager == nullptr) return -1;
    manager->activeUnitCount += 1;
    if (Wave* wave = manager->FindWave(unit.waveID)) wave->activeUnitCount += 1;
    manager->totalSpawnCount += 1;
    return manager->totalSpawnCount;
}

bool SpawnManager::IsAllWaveCleared() {
    const SpawnManager* manager = instance.Get();
    if (manager == nullptr || manager->spawnLimit == _SpawnLimit::Infinite) return false;
    return manager->waveClearedCount >= static_cast<int>(manager->waveList.size());
}

int SpawnManager::GetTotalWaveCount() {
    const SpawnManager* manager = instance.Get();
    if (manager == nullptr || manager->spawnLimit == _SpawnLimit::Infinite) return -1;
    return static_cast<int>(manager->waveList.size());
}

int SpawnManager::GetCurrentWaveID() {
    const SpawnManager* manager = instance.Get();
    return manager ? manager->currentWaveID : 0;
}

float SpawnManager::GetTimeToNextSpawn() {
    const SpawnManager* manager = instance.Get();
    if (manager == nullptr || manager->spawnMode != _SpawnMode::Continous) return -1;
    const bool lastStarted = manager->spawnLimit == _SpawnLimit::Finite &&
                             manager->currentWaveID >= static_cast<int>(manager->waveList.size()) - 1;
    return lastStarted ? -1 : manager->spawnCD;
}

int SpawnManager::GetActiveUnitCount() {
    const SpawnManager* manager = instance.Get();
    return manager ? manager->activeUnitCount : 0;
}

const Wave* SpawnManager::GetNextWave() {
    const SpawnManager* manager = instance.Get();
    if (manager == nullptr) return nullptr;
    if (manager->spawnLimit == _SpawnLimit::Infinite) return manager->upcoming ? &*manager->upcoming : nullptr;
    const size_t next = static_cast<size_t>(manager->currentWaveID + 1);
    return next < manager->waveList.size() ? &manager->waveList[next] : nullptr;
}

bool SpawnManager::AutoStart() {
    const SpawnManager* manager = instance.Get();
    return manager != nullptr && manager->autoStart;
}

float SpawnManager::GetAutoStartDelay() {
    const SpawnManager* manager = instance.Get();
    return manager ? manager->autoStartDelay : 0;
}

}  // namespace citadel
