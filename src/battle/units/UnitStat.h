#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/Buff.h"
#include "battle/units/Critical.h"
#include "battle/units/Dot.h"
#include "battle/units/InstantKill.h"
#include "battle/units/Slow.h"
#include "battle/units/Stun.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace citadel {

// One level of a unit: what it deals, how often, how far, what it costs and fires. Perks reuse the block as a
// modifier record, where each number is a bonus instead of a base value.
class UnitStat {
public:
    float damageMin = 5;
    float damageMax = 6;
    float cooldown = 1;        // seconds per attack cycle, or per effect pulse of support and effect towers
    float clipSize = -1;       // shots per clip of a first-person weapon
    float reloadDuration = 2;  // seconds
    float range = 10;
    float minRange = 0;   // candidates this near or nearer are ignored when above 0
    float aoeRadius = 0;  // 0 or less: single target
    float hit = 0;        // chance, before the target's dodge
    float shieldBreak = 0;
    float shieldPierce = 0;
    bool damageShieldOnly = false;

    Critical crit;
    Stun stun{0, 0};
    Slow slow{0, 0};
    Dot dot{0, 0, 0};
    InstantKill instantKill{0, 0};
    Buff buff;  // what a support unit grants

    std::vector<int32_t> rscGain;  // per resource, yield of a resource tower
    std::vector<int32_t> cost;     // per resource, price of this level
    float buildDuration = 1;       // seconds
    float unBuildDuration = 1;     // seconds

    Ref<GameObject> shootObject;   // template carrying a shoot object; shared by clones
    Ref<GameObject> effectObject;  // template spawned by the level's effect
    bool autoDestroyEffect = true;
    float effectDuration = 1.5f;  // seconds the effect stays when it removes itself
    bool useCustomDesp = false;
    std::string desp;

    // An independent copy (records and lists are values) that fires the same shoot object but spawns no level
    // effect and shows the generated description.
    UnitStat Clone() const;

    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
