#pragma once

#include <glm/vec3.hpp>

#include "battle/units/AttackWeapon.h"
#include "battle/units/Dot.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Unit;

// One attack, resolved once when it is fired (hit or miss, critical, the split between shield and hit points,
// the effects that come with it) and applied later, when its carrier lands, exactly as resolved.
class AttackInstance {
public:
    bool processed = false;
    Ref<AttackWeapon> srcWeapon;
    Ref<Unit> srcUnit;
    Ref<Unit> tgtUnit;
    glm::vec3 impactPoint{0.0f};  // set by the shoot object
    bool missed = false;
    bool critical = false;
    bool destroy = false;
    bool stunned = false;
    bool slowed = false;
    bool dotted = false;
    bool instantKill = false;
    bool breakShield = false;
    bool pierceShield = false;
    float damage = 0;  // the total rolled, as the player is shown it
    float damageHP = 0;
    float damageShield = 0;
    Stun stun;
    Slow slow;
    Dot dot;

    AttackInstance() = default;
    AttackInstance(Unit* sUnit, Unit* tUnit);

    // Every field but the impact point.
    AttackInstance Clone() const;
    // Resolves the record from the unit source, else from the weapon source; a second call does nothing.
    void Process();
    // This record's roll landing on another unit, for a splash whose source left play in flight: the same hit,
    // damage and effects, split over that unit's own shield. An instant kill is the target's alone.
    AttackInstance Retarget(Unit& target) const;
};

}  // namespace citadel
