#include "battle/core/ResourceManager.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/RegenAccumulator.h"
#include "battle/core/ResourceDB.h"
#include "battle/core/SaturatingInt.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(ResourceManager);

void ResourceManager::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("startingValueList", startingValueList, FieldRange::AtLeast(0));
    visitor.Field("carryFromLastScene", carryFromLastScene);
    visitor.Field("enableRscGen", enableRscGen);
    visitor.Field("rscGenRateList", rscGenRateList);
}

void ResourceManager::Init() {
    instance.Set(*this);
    rscList = ResourceDB::LoadClone();
    // A list longer than the database names resources that do not exist; those entries are ignored.
    ResourceCarry& carry = Carry();
    const std::vector<int32_t>& values = carryFromLastScene ? carry.lastLevelValueList : startingValueList;
    for (size_t i = 0; i < values.size() && i < rscList.size(); ++i) rscList[i].value = std::max(0, values[i]);
    carry.initialValueList.clear();
    for (const Rsc& rsc : rscList) carry.initialValueList.push_back(rsc.value);
    // What the battle ends with is recorded at its last frame; the room for it is taken now.
    carry.lastLevelValueList.reserve(rscList.size());
}

// Started here rather than in Init: the controller initialises managers while the scene is still waking, when
// this object may not be active yet and could not run a routine.
void ResourceManager::Start() {
    if (enableRscGen) StartRoutine(RegenerationRoutine());
}

void ResourceManager::OnDestroy() { instance.Clear(*this); }

const std::vector<Rsc>& ResourceManager::GetResourceList() {
    static const std::vector<Rsc> none;
    return instance ? instance->rscList : none;
}

int ResourceManager::HasSufficientResource(std::span<const int> rscL) {
    if (!instance) return -1;
    const std::vector<Rsc>& list = instance->rscList;
    if (rscL.size() != list.size()) {
        spdlog::error(mismatchText, list.size(), rscL.size());
        return -99;
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].value < rscL[i]) return static_cast<int>(i);
    return -1;
}

void ResourceManager::SpendResource(std::span<int> rscL) {
    instance.Tell([&](ResourceManager& manager) { manager.ChangeResource(rscL, -1, {}, false); });
}

void ResourceManager::GainResource(std::span<int> rscL, std::span<const float> mulL, bool useMul) {
    instance.Tell([&](ResourceManager& manager) { manager.ChangeResource(rscL, 1, mulL, useMul); });
}

void ResourceManager::ApplyMultipliers(std::span<int> rscL, std::span<const float> perkGain,
                                       std::span<const float> mulL) {
    for (size_t i = 0; i < perkGain.size() && i < rscL.size(); ++i) {
        const float gain = perkGain[i] + (i < mulL.size() ? mulL[i] : 0.0f);
        // To the nearest: +5 % of 100 is 105, though 1.05 times 100 falls just short of it in floating point.
        rscL[i] = SaturatingRound((gain + 1.0f) * static_cast<float>(rscL[i]));
    }
}

void ResourceManager::ChangeResource(std::span<int> rscL, int sign, std::span<const float> mulL, bool useMul) {
    if (rscL.size() != rscList.size()) return;
    if (sign > 0 && useMul) ApplyMultipliers(rscL, PerkManager::GetRscGain(), mulL);
    if (sign < 0)
        for (int& amount : rscL) amount = SaturatingNegate(amount);
    for (size_t i = 0; i < rscList.size(); ++i)
        rscList[i].value = std::max(0, SaturatingAdd(rscList[i].value, rscL[i]));
    Citadel::OnResource(rscL);
}

// Rates are per second; the fraction below one unit carries over, so a rate of 0.4 pays 1 after 3 s, then 5 s.
Routine ResourceManager::RegenerationRoutine() {
    std::vector<RegenAccumulator> accumulated(rscList.size());
    std::vector<int> gains;  // kept from one second to the next: a list made each time would allocate
    while (true) {
        co_await Seconds(1.0f);
        const std::vector<float>& perkRegen = PerkManager::GetRscRegen();
        gains.assign(rscList.size(), 0);
        bool any = false;
        for (size_t i = 0; i < rscList.size(); ++i) {
            const float rate = i < rscGenRateList.size() ? rscGenRateList[i] : 0.0f;
            gains[i] = accumulated[i].Add(rate + (i < perkRegen.size() ? perkRegen[i] : 0.0f));
            any = any || gains[i] >= 1;
        }
        if (any) GainResource(gains, {}, true);
    }
}

void ResourceManager::OnGameOver(bool flag) {
    if (!flag || !instance) return;
    ResourceCarry& carry = Carry();
    carry.lastLevelValueList.clear();
    for (const Rsc& rsc : instance->rscList) carry.lastLevelValueList.push_back(rsc.value);
}

void ResourceManager::OnRestartLevel() {
    ResourceCarry& carry = Carry();
    carry.lastLevelValueList = carry.initialValueList;
}

ResourceCarry& ResourceManager::Carry() { return Engine::Current().RunState<ResourceCarry>(); }

}  // namespace citadel
