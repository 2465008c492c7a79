#pragma once

#include <optional>
#include <vector>

#include "battle/field/CreepDB.h"
#include "battle/field/PathTD.h"
#include "battle/field/ProceduralUnitSetting.h"
#include "battle/field/ProceduralVariable.h"
#include "battle/field/Wave.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

// Builds waves from rules instead of an authored list: every number of a wave is a `ProceduralVariable` of the
// 1-based wave number, so waves grow with the battle and vary with the seed. Owned by the spawn manager; keeps
// no state between waves besides its settings.
class WaveGenerator {
public:
    static constexpr const char* noPathText = "no path at all";

    bool similarSubWave = false;  // every sub-wave of a wave copies the first
    ProceduralVariable subWaveCount;
    ProceduralVariable unitCount;       // creeps handed out on top of one per sub-wave
    std::vector<Ref<PathTD>> pathList;  // the paths generated sub-waves may take
    bool utiliseAllPath = true;         // spread the sub-waves of a wave over different paths where possible
    std::vector<ProceduralVariable> rscSettingList;  // wave-cleared reward, per resource
    std::vector<ProceduralUnitSetting> unitSettingList;

    // Once per battle: one reward variable per resource, no path that is gone, every creep of the creep database
    // as a kind when the level names none, and each kind's creep found on its template.
    void Init();
    // Appends a default kind for each creep of `database`, in database order.
    void UseEveryCreepOf(const CreepDB& database);

    // A new wave for the 0-based `waveID`, the same for the same run seed however many waves were made before
    // and whatever else drew random numbers; none (and a logged line) without a path.
    std::optional<Wave> Generate(int waveID) const;

    void Fields(FieldVisitor& visitor);

private:
    std::vector<const ProceduralUnitSetting*> AvailableKinds(int waveNumber) const;
    std::vector<SubWave> GenerateSubWaves(int waveNumber, int subWaves) const;
    static SubWave GenerateSubWave(int waveNumber, int index, const std::vector<const ProceduralUnitSetting*>& kinds);
    void AssignPaths(std::vector<SubWave>& subWaves) const;
    void HandOutCreeps(std::vector<SubWave>& subWaves, int creeps) const;
    static float Duration(const std::vector<SubWave>& subWaves);
    std::vector<int32_t> Reward(int waveNumber) const;
};

}  // namespace citadel
