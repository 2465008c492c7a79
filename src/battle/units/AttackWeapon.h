#pragma once

#include <cstdint>

#include "battle/units/Dot.h"
#include "battle/units/InstantKill.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "platform/engine/Component.h"

namespace citadel {

// What an attack resolution asks of a first-person weapon: the weapon's own effective stats. The first-person
// weapon derives from it; tests use small stand-ins.
class AttackWeapon : public Component {
public:
    int32_t damageType = 0;  // index into the damage table

    virtual InstantKill GetInstantKill() const = 0;
    virtual float GetDamageMin() const = 0;
    virtual float GetDamageMax() const = 0;
    virtual int GetShootPointCount() const = 0;
    virtual float GetCritChance() const = 0;
    virtual float GetCritMultiplier() const = 0;
    virtual float GetShieldPierce() const = 0;
    virtual bool DamageShieldOnly() const = 0;
    virtual float GetShieldBreak() const = 0;
    virtual Stun GetStun() const = 0;
    virtual Slow GetSlow() const = 0;
    virtual Dot GetDot() const = 0;
    // Splash radius of a first-person shot around its impact; 0 or less hits only what the shot touched.
    virtual float GetAOERange() const { return 0; }
};

}  // namespace citadel
