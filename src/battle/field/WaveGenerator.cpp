#include "battle/field/WaveGenerator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "battle/core/ResourceDB.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/UnitCreep.h"
#include "platform/engine/Random.h"

namespace citadel {
namespace {

// Truncates toward zero like the integer casts of the rules, but keeps absurd authored clamps inside `int`.
int Truncated(float value) {
    constexpr float limit = 1e9f;
    return static_cast<int>(std::trunc(std::clamp(value, -limit, limit)));
}

// The shortest step between two creeps: below it creeps of a sub-wave would stack on the spawn point.
constexpr float minInterval = 0.25f;

}  // namespace

void WaveGenerator::Init() {
    // The battle's resource manager holds the clones of the database; scenes without one follow the database.
    const size_t resources =
        ResourceManager::instance ? ResourceManager::instance->rscList.size() : ResourceDB::Get().rscList.size();
    rscSettingList.resize(resources);
    std::erase_if(pathList, [](const Ref<PathTD>& path) { return !path; });
    if (unitSettingList.empty()) UseEveryCreepOf(CreepDB::Get());
    for (ProceduralUnitSetting& kind : unitSettingList) {
        kind.unitC = kind.unit ? kind.unit->GetComponent<UnitCreep>() : nullptr;
    }
}

void WaveGenerator::UseEveryCreepOf(const CreepDB& database) {
    for (const Ref<GameObject>& creep : database.creepList) {
        ProceduralUnitSetting kind;
        kind.unit = creep;
        unitSettingList.push_back(kind);
    }
}

std::optional<Wave> WaveGenerator::Generate(int waveID) const {
    if (pathList.empty()) {
        spdlog::warn("{}", noPathText);
        return std::nullopt;
    }
    // Each wave draws from its own sequence, so a wave made ahead of its start is the wave it would have been.
    const Random::Branch branch(static_cast<uint64_t>(waveID));
    const int waveNumber = waveID + 1;
    const int subWaves = std::max(1, Truncated(subWaveCount.GetValueAtWave(waveNumber)));
    // Never fewer than nothing to hand out, and never a wave without a sub-wave: a wave that spawns nothing is
    // never marked spawned and would hold back every later wave.
    const int creeps = std::max(0, Truncated(unitCount.GetValueAtWave(waveNumber)));

    Wave wave;
    wave.waveID = waveID;
    wave.subWaveList = GenerateSubWaves(waveNumber, std::max(1, std::min(creeps, subWaves)));
    AssignPaths(wave.subWaveList);
    HandOutCreeps(wave.subWaveList, creeps);
    wave.duration = Duration(wave.subWaveList);
    wave.rscGainList = Reward(waveNumber);
    return wave;
}

// The enabled kinds allowed at `waveNumber`, in list order; before any is allowed, the enabled kind that comes
// earliest, so that the first waves are never empty.
std::vector<const ProceduralUnitSetting*> WaveGenerator::AvailableKinds(int waveNumber) const {
    static const ProceduralUnitSetting noKind;  // without kinds, sub-waves have no template and spawn nothing
    std::vector<const ProceduralUnitSetting*> kinds;
    const ProceduralUnitSetting* earliest = nullptr;
    for (const ProceduralUnitSetting& kind : unitSettingList) {
        if (!kind.enabled) continue;
        if (kind.minWave <= waveNumber) {
            kinds.push_back(&kind);
        } else if (!earliest || kind.minWave < earliest->minWave) {
            earliest = &kind;
        }
    }
    if (kinds.empty()) kinds.push_back(earliest ? earliest : unitSettingList.empty() ? &noKind : &unitSettingList[0]);
    return kinds;
}

std::vector<SubWave> WaveGenerator::GenerateSubWaves(int waveNumber, int subWaves) const {
    const std::vector<const ProceduralUnitSetting*> kinds = AvailableKinds(waveNumber);
    std::vector<SubWave> list;
    if (!similarSubWave) {
        for (int i = 0; i < subWaves; ++i) list.push_back(GenerateSubWave(waveNumber, i, kinds));
        return list;
    }
    list.push_back(GenerateSubWave(waveNumber, 0, kinds));
    for (int i = 1; i < subWaves; ++i) list.push_back(list[0].Clone());
    return list;
}

SubWave WaveGenerator::GenerateSubWave(int waveNumber, int index,
                                       const std::vector<const ProceduralUnitSetting*>& kinds) {
    const ProceduralUnitSetting& kind = *kinds[Random::Range(0, static_cast<int>(kinds.size()))];
    SubWave subWave;
    subWave.unit = kind.unit;
    subWave.unitC = kind.unitC;
    subWave.overrideHP = kind.HP.GetValueAtWave(waveNumber);
    subWave.overrideShield = kind.shield.GetValueAtWave(waveNumber);
    subWave.overrideMoveSpd = kind.speed.GetValueAtWave(waveNumber);
    subWave.interval = std::max(minInterval, kind.interval.GetValueAtWave(waveNumber));
    subWave.delay = static_cast<float>(index) * Random::Range(1.0f, 3.0f);
    return subWave;
}

// Mostly one path with a quarter of the sub-waves on its neighbour; spreading moves a sub-wave off a path taken
// already, once and without looking again, so several sub-waves can still share a path.
void WaveGenerator::AssignPaths(std::vector<SubWave>& subWaves) const {
    const int paths = static_cast<int>(pathList.size());
    const int start = Random::Range(0, paths);
    std::vector<bool> used(pathList.size(), false);
    for (size_t assigned = 0; assigned < subWaves.size(); ++assigned) {
        int path = (Random::Value() > 0.75f ? start + 1 : start) % paths;
        if (utiliseAllPath && assigned < pathList.size() && used[path]) path = (path + 1) % paths;
        subWaves[assigned].path = pathList[path];
        used[path] = true;
    }
}

void WaveGenerator::HandOutCreeps(std::vector<SubWave>& subWaves, int creeps) const {
    if (similarSubWave) {
        // At least one each: a sub-wave of no creeps would leave its wave uncleared for good.
        const int each = std::max(1, creeps / static_cast<int>(subWaves.size()));
        for (SubWave& subWave : subWaves) subWave.count = each;
        return;
    }
    int remaining = creeps;
    while (remaining > 0) {
        for (SubWave& subWave : subWaves) {  // a pass visits every sub-wave, also once nothing is left
            const int more = std::min(Random::Range(0, 3), remaining);
            subWave.count += more;
            remaining -= more;
        }
    }
}

// The longest spawning of the sub-waves plus part of the longest walk: on a timer the next wave comes while
// this one's creeps are still on their way.
float WaveGenerator::Duration(const std::vector<SubWave>& subWaves) {
    float spawning = 0;
    float travel = 0;
    for (const SubWave& subWave : subWaves) {
        spawning = std::max(spawning, subWave.delay + subWave.interval * static_cast<float>(subWave.count - 1));
        // A path gone since `Init` or a speed authored to 0 gives no walking time rather than a division by 0.
        if (const PathTD* path = subWave.path.Get(); path && subWave.overrideMoveSpd > 0) {
            travel = std::max(travel, path->GetPathDistance(1) / subWave.overrideMoveSpd);
        }
    }
    return spawning + travel * Random::Range(0.5f, 0.8f);
}

std::vector<int32_t> WaveGenerator::Reward(int waveNumber) const {
    std::vector<int32_t> reward;
    for (const ProceduralVariable& rsc : rscSettingList) reward.push_back(Truncated(rsc.GetValueAtWave(waveNumber)));
    return reward;
}

void WaveGenerator::Fields(FieldVisitor& visitor) {
    visitor.Field("similarSubWave", similarSubWave);
    visitor.Field("subWaveCount", subWaveCount);
    visitor.Field("unitCount", unitCount);
    visitor.Field("pathList", pathList);
    visitor.Field("utiliseAllPath", utiliseAllPath);
    visitor.Field("rscSettingList", rscSettingList);
    visitor.Field("unitSettingList", unitSettingList);
}

}  // namespace citadel
