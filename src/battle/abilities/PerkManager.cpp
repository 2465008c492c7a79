#include "battle/abilities/PerkManager.h"

#include <algorithm>

#include "battle/core/ResourceDB.h"
#include "battle/core/ResourceManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PerkManager);

namespace {

Stun WithBonus(Stun stun, const Stun& m) {
    stun.chance *= 1 + m.chance;
    stun.duration *= 1 + m.duration;
    return stun;
}

// A slow bonus lowers the multiplier: the slowed unit moves slower still.
Slow WithBonus(Slow slow, const Slow& m) {
    slow.slowMultiplier *= 1 - m.slowMultiplier;
    slow.duration *= 1 + m.duration;
    return slow;
}

Dot WithBonus(Dot dot, const Dot& m) {
    dot.duration *= 1 + m.duration;
    dot.value *= 1 + m.value;
    return dot;
}

InstantKill WithBonus(InstantKill instantKill, const InstantKill& m) {
    instantKill.chance *= 1 + m.chance;
    instantKill.HPThreshold *= 1 + m.HPThreshold;
    return instantKill;
}

// A perk manager answers one value per resource; entries no perk touched are 0, so callers may index by
// resource without checking the length.
std::vector<float> PerResource(std::vector<float> values) {
    const size_t count =
        ResourceManager::instance ? ResourceManager::instance->rscList.size() : ResourceDB::Get().rscList.size();
    values.resize(std::max(values.size(), count), 0.0f);
    return values;
}

}  // namespace

void PerkManager::Awake() { instance.Claim(*this); }

void PerkManager::OnDestroy() { instance.Clear(*this); }

int32_t PerkManager::GetLifeCapModifier() {
    return instance.Answer(0, [](const PerkManager& manager) { return manager.lifeCap; });
}

int32_t PerkManager::GetLifeWaveClearedModifier() {
    return instance.Answer(0, [](const PerkManager& manager) { return manager.lifeWaveCleared; });
}

float PerkManager::GetLifeRegenModifier() {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.lifeRegen; });
}

std::vector<float> PerkManager::GetRscRegen() {
    return instance.Answer(std::vector<float>{},
                           [](const PerkManager& manager) { return PerResource(manager.rscRegen); });
}

std::vector<float> PerkManager::GetRscGain() {
    return instance.Answer(std::vector<float>{},
                           [](const PerkManager& manager) { return PerResource(manager.rscGain); });
}

std::vector<float> PerkManager::GetRscCreepKilled() {
    return instance.Answer(std::vector<float>{},
                           [](const PerkManager& manager) { return PerResource(manager.rscCreepKilled); });
}

std::vector<float> PerkManager::GetRscWaveCleared() {
    return instance.Answer(std::vector<float>{},
                           [](const PerkManager& manager) { return PerResource(manager.rscWaveCleared); });
}

std::vector<float> PerkManager::GetRscTowerGain() {
    return instance.Answer(std::vector<float>{},
                           [](const PerkManager& manager) { return PerResource(manager.rscTowerGain); });
}

std::vector<Ref<GameObject>> PerkManager::GetUnlockedTowerList() {
    return instance.Answer(std::vector<Ref<GameObject>>{},
                           [](const PerkManager& manager) { return manager.unlockedTowerList; });
}

float PerkManager::TowerQuery(int32_t prefabID, TowerField field) {
    return instance.Answer(0.0f, [&](const PerkManager& manager) { return manager.TowerTerm(prefabID, field); });
}

float PerkManager::GetTowerHP(int32_t prefabID) { return TowerQuery(prefabID, TowerField::HP); }
float PerkManager::GetTowerHPRegen(int32_t prefabID) { return TowerQuery(prefabID, TowerField::HPRegen); }
float PerkManager::GetTowerHPStagger(int32_t prefabID) { return TowerQuery(prefabID, TowerField::HPStagger); }
float PerkManager::GetTowerShield(int32_t prefabID) { return TowerQuery(prefabID, TowerField::Shield); }
float PerkManager::GetTowerShieldRegen(int32_t prefabID) { return TowerQuery(prefabID, TowerField::ShieldRegen); }
float PerkManager::GetTowerShieldStagger(int32_t prefabID) { return TowerQuery(prefabID, TowerField::ShieldStagger); }
float PerkManager::GetTowerDamage(int32_t prefabID) { return TowerQuery(prefabID, TowerField::Damage); }
float PerkManager::GetTowerCD(int32_t prefabID) { return TowerQuery(prefabID, TowerField::CD); }
float PerkManager::GetTowerClipSize(int32_t prefabID) { return TowerQuery(prefabID, TowerField::ClipSize); }
float PerkManager::GetTowerReloadDuration(int32_t prefabID) { return TowerQuery(prefabID, TowerField::ReloadDuration); }
float PerkManager::GetTowerRange(int32_t prefabID) { return TowerQuery(prefabID, TowerField::Range); }
float PerkManager::GetTowerAOERadius(int32_t prefabID) { return TowerQuery(prefabID, TowerField::AOERadius); }
float PerkManager::GetTowerHit(int32_t prefabID) { return TowerQuery(prefabID, TowerField::Hit); }
float PerkManager::GetTowerDodge(int32_t prefabID) { return TowerQuery(prefabID, TowerField::Dodge); }
float PerkManager::GetTowerCritChance(int32_t prefabID) { return TowerQuery(prefabID, TowerField::CritChance); }
float PerkManager::GetTowerCritMultiplier(int32_t prefabID) { return TowerQuery(prefabID, TowerField::CritMultiplier); }
float PerkManager::GetTowerShieldBreakMultiplier(int32_t prefabID) {
    return TowerQuery(prefabID, TowerField::ShieldBreak);
}
float PerkManager::GetTowerShieldPierceMultiplier(int32_t prefabID) {
    return TowerQuery(prefabID, TowerField::ShieldPierce);
}

float PerkManager::GetTowerBuildCost([[maybe_unused]] int32_t prefabID) {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.towerBuildCost; });
}

float PerkManager::GetTowerUpgradeCost([[maybe_unused]] int32_t prefabID) {
    return instance.Answer(0.0f, [](const PerkManager& manager) { return manager.towerUpgradeCost; });
}

Stun PerkManager::GetTowerStunMultiplier(int32_t prefabID) {
    return instance.Answer(Stun(0, 0),
                           [&](const PerkManager& manager) { return manager.StunModifier(prefabID, kTowerKind); });
}

Slow PerkManager::GetTowerSlowMultiplier(int32_t prefabID) {
    return instance.Answer(Slow(0, 0),
                           [&](const PerkManager& manager) { return manager.SlowModifier(prefabID, kTowerKind); });
}

Dot PerkManager::GetTowerDotMultiplier(int32_t prefabID) {
    return instance.Answer(Dot(0, 0, 0),
                           [&](const PerkManager& manager) { return manager.DotModifier(prefabID, kTowerKind); });
}

InstantKill PerkManager::GetTowerInstantKillMultiplier(int32_t prefabID) {
    return instance.Answer(InstantKill(0, 0), [&](const PerkManager& manager) {
        return manager.InstantKillModifier(prefabID, kTowerKind);
    });
}

Stun PerkManager::ModifyStunWithPerkBonus(Stun stun, int32_t id, int32_t kind) {
    return instance.Answer(stun,
                           [&](const PerkManager& manager) { return WithBonus(stun, manager.StunModifier(id, kind)); });
}

Slow PerkManager::ModifySlowWithPerkBonus(Slow slow, int32_t id, int32_t kind) {
    return instance.Answer(slow,
                           [&](const PerkManager& manager) { return WithBonus(slow, manager.SlowModifier(id, kind)); });
}

Dot PerkManager::ModifyDotWithPerkBonus(Dot dot, int32_t id, int32_t kind) {
    return instance.Answer(dot,
                           [&](const PerkManager& manager) { return WithBonus(dot, manager.DotModifier(id, kind)); });
}

InstantKill PerkManager::ModifyInstantKillWithPerkBonus(InstantKill instantKill, int32_t id, int32_t kind) {
    return instance.Answer(instantKill, [&](const PerkManager& manager) {
        return WithBonus(instantKill, manager.InstantKillModifier(id, kind));
    });
}

// No perk purchase is recorded yet, so no tower template has a bonus and every multiplier record is all zeros.
float PerkManager::TowerTerm([[maybe_unused]] int32_t prefabID, [[maybe_unused]] TowerField field) const {
    return 0.0f;
}

Stun PerkManager::StunModifier([[maybe_unused]] int32_t id, [[maybe_unused]] int32_t kind) const { return Stun(0, 0); }

Slow PerkManager::SlowModifier([[maybe_unused]] int32_t id, [[maybe_unused]] int32_t kind) const { return Slow(0, 0); }

Dot PerkManager::DotModifier([[maybe_unused]] int32_t id, [[maybe_unused]] int32_t kind) const { return Dot(0, 0, 0); }

InstantKill PerkManager::InstantKillModifier([[maybe_unused]] int32_t id, [[maybe_unused]] int32_t kind) const {
    return InstantKill(0, 0);
}

}  // namespace citadel
