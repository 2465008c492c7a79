#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "battle/abilities/AbilityEffect.h"
#include "battle/abilities/TargetType.h"
#include "battle/core/CitadelItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Transform;

// One of the player's timed powers: what it costs in energy, how long it cools down, how often it may be used,
// how it is aimed and what it does. The database holds the authored records; a battle works on clones, which
// also carry the state of the battle (cooldown left, uses so far). Perk bonuses are looked up by `ID`.
class Ability : public CitadelItem {
public:
    static constexpr const char* insufficientEnergyText = "Insufficient Energy";
    static constexpr const char* onCooldownText = "Ability is on cooldown";
    static constexpr const char* usageLimitText = "Usage limit exceed";

    bool disableInAbilityManager = false;  // kept out of battles unless a perk adds it
    int32_t cost = 10;                     // energy, before perks
    float cooldown = 10;                   // seconds, before perks
    float currentCD = 0;                   // seconds left; 0 when ready
    bool requireTargetSelection = true;    // otherwise it acts on the whole map at once
    bool singleUnitTargeting = false;      // the target is a unit, not a point
    _TargetType targetType = _TargetType::Hostile;
    int32_t maxUseCount = 0;  // per battle; 0 or less: unlimited
    int32_t usedCount = 0;
    int32_t usedRemained = -1;     // -1 when unlimited
    bool useDefaultEffect = true;  // apply `effect` to the units hit; otherwise only the visual shows
    AbilityEffect effect;
    float aoeRadius = 2;        // of a targeted ability, before perks
    float effectDelay = 0;      // seconds between activation and effect
    Ref<GameObject> indicator;  // the ability's own target marker: a template in the database, a copy in battle
    Ref<GameObject> effectObj;  // template of the visual spawned at the target
    bool destroyEffectObj = true;
    float destroyEffectDuration = 2;  // seconds before the visual returns to the pool
    bool useCustomDesp = false;
    std::string desp;

    // Readies the battle's copy: the uses left, and its own marker copied under `managerT` at the same place.
    void Init(Transform& managerT);

    int GetCost() const;         // energy, perks included
    float GetCooldown() const;   // seconds, perks included
    float GetAOERadius() const;  // perks included
    // "" when the battle's energy pays for it and it is ready with uses left, else why not (a fixed text, so that
    // asking builds none).
    std::string_view IsAvailable() const;
    // Counts a use and shows the visual at `pos`; the manager pays and starts the cooldown.
    void Activate(glm::vec3 pos);
    // The effect with the perk bonuses for this ability.
    AbilityEffect GetActiveEffect() const;
    // The description the interface shows: `desp` when custom, else one line per thing the active effect does.
    std::string GetDesp() const;

    Ability Clone() const;

    void Fields(FieldVisitor& visitor);

private:
    std::string GeneratedDesp() const;
};

}  // namespace citadel
