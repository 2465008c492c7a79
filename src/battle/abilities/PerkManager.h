#pragma once

#include <cstdint>
#include <vector>

#include "battle/units/Dot.h"
#include "battle/units/InstantKill.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// The query point through which units, resources and life read the bonuses of purchased perks. Without a perk
// manager in the scene every query answers 0, an empty list or its argument unchanged, so everything keeps its base
// values. With one, the life, resource and tower price queries answer the manager's totals below, and the tower queries
// and the effect bonuses answer `TowerTerm` and the four `...Modifier` members. The perk records and their purchase are
// not part of this yet: the totals stay 0 or empty and those members answer zeros, so a manager answers as an absent
// one does. Filling in those members and totals is all the perks need; no caller changes.
class PerkManager : public Component {
    CITADEL_COMPONENT(PerkManager)
public:
    // The first manager to wake in the scene keeps the place.
    static inline SceneSingleton<PerkManager> instance;

    // Totals of the purchased life and resource perks; the resource lists are indexed by resource.
    int32_t lifeCap = 0;
    float lifeRegen = 0;
    std::vector<float> rscRegen;
    std::vector<float> rscGain;
    std::vector<float> rscTowerGain;    // extra yield of resource towers, per resource
    std::vector<float> rscCreepKilled;  // extra bounty of killed creeps, per resource
    std::vector<float> rscWaveCleared;  // extra reward of cleared waves, per resource
    int32_t lifeWaveCleared = 0;        // extra lives for a cleared wave
    // Fractions taken off tower prices, for every tower template.
    float towerBuildCost = 0;
    float towerUpgradeCost = 0;
    std::vector<Ref<GameObject>> unlockedTowerList;  // tower templates the perks made buildable

    void Awake() override;
    void OnDestroy() override;

    static int32_t GetLifeCapModifier();
    static int32_t GetLifeWaveClearedModifier();
    static float GetLifeRegenModifier();
    // Copies: a caller may change what it gets.
    static std::vector<float> GetRscRegen();
    static std::vector<float> GetRscGain();
    static std::vector<float> GetRscTowerGain();
    static std::vector<float> GetRscCreepKilled();
    static std::vector<float> GetRscWaveCleared();
    static std::vector<Ref<GameObject>> GetUnlockedTowerList();

    // Tower terms by tower template id. The Mul rule applies: HP, shield, regeneration, damage, range and AOE
    // radius are fractions added to 1; stagger, cooldown and reload fractions are taken from 1; hit, dodge and the
    // critical, shield-break and shield-pierce terms are added directly.
    static float GetTowerHP(int32_t prefabID);
    static float GetTowerHPRegen(int32_t prefabID);
    static float GetTowerHPStagger(int32_t prefabID);
    static float GetTowerShield(int32_t prefabID);
    static float GetTowerShieldRegen(int32_t prefabID);
    static float GetTowerShieldStagger(int32_t prefabID);
    static float GetTowerDamage(int32_t prefabID);
    static float GetTowerCD(int32_t prefabID);
    static float GetTowerClipSize(int32_t prefabID);
    static float GetTowerReloadDuration(int32_t prefabID);
    static float GetTowerRange(int32_t prefabID);
    static float GetTowerAOERadius(int32_t prefabID);
    static float GetTowerHit(int32_t prefabID);
    static float GetTowerDodge(int32_t prefabID);
    static float GetTowerCritChance(int32_t prefabID);
    static float GetTowerCritMultiplier(int32_t prefabID);
    static float GetTowerShieldBreakMultiplier(int32_t prefabID);
    static float GetTowerShieldPierceMultiplier(int32_t prefabID);
    // Fractions taken off the build and the upgrade price of a tower template.
    static float GetTowerBuildCost(int32_t prefabID);
    static float GetTowerUpgradeCost(int32_t prefabID);

    // Multiplier records of the tower effect bonuses (all zeros: no bonus).
    static Stun GetTowerStunMultiplier(int32_t prefabID);
    static Slow GetTowerSlowMultiplier(int32_t prefabID);
    static Dot GetTowerDotMultiplier(int32_t prefabID);
    static InstantKill GetTowerInstantKillMultiplier(int32_t prefabID);

    // Kinds of record owner for the effect bonuses.
    static constexpr int32_t kTowerKind = 0;
    static constexpr int32_t kFPSWeaponKind = 1;
    static constexpr int32_t kAbilityKind = 2;

    // Each takes a copy of its owner's record and returns it with the perk bonus of owner `id` of `kind` applied.
    static Stun ModifyStunWithPerkBonus(Stun stun, int32_t id, int32_t kind = kTowerKind);
    static Slow ModifySlowWithPerkBonus(Slow slow, int32_t id, int32_t kind = kTowerKind);
    static Dot ModifyDotWithPerkBonus(Dot dot, int32_t id, int32_t kind = kTowerKind);
    static InstantKill ModifyInstantKillWithPerkBonus(InstantKill instantKill, int32_t id, int32_t kind = kTowerKind);

private:
    // Which tower term a query reads.
    enum class TowerField : int32_t {
        HP,
        HPRegen,
        HPStagger,
        Shield,
        ShieldRegen,
        ShieldStagger,
        Damage,
        CD,
        ClipSize,
        ReloadDuration,
        Range,
        AOERadius,
        Hit,
        Dodge,
        CritChance,
        CritMultiplier,
        ShieldBreak,
        ShieldPierce
    };

    static float TowerQuery(int32_t prefabID, TowerField field);

    // The bonus of the purchased perks for one tower template (the global tower bonus plus that template's own)
    // and the effect-record multipliers of one owner.
    float TowerTerm(int32_t prefabID, TowerField field) const;
    Stun StunModifier(int32_t id, int32_t kind) const;
    Slow SlowModifier(int32_t id, int32_t kind) const;
    Dot DotModifier(int32_t id, int32_t kind) const;
    InstantKill InstantKillModifier(int32_t id, int32_t kind) const;
};

}  // namespace citadel
