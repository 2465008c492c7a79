#pragma once

#include <vector>

#include "battle/units/ArmorType.h"
#include "battle/units/DamageType.h"
#include "platform/engine/Component.h"

namespace citadel {

// The battle's table of damage types against armor types. The lists are process-wide so that any attack can ask
// for its factor; the battle scene's component fills them from the stored table when it is created.
class DamageTable : public Component {
    CITADEL_COMPONENT(DamageTable)
public:
    static inline std::vector<ArmorType> armorTypeList;
    static inline std::vector<DamageType> damageTypeList;

    // Loads the stored table. A broken file is logged and leaves both lists empty: every factor is then 1.
    void Awake() override;
    static void LoadDatabase();

    // The factor on damage of type `dmgID` against armor `armorID`; 1 outside the table. Negative ids count as 0.
    static float GetModifier(int armorID = 0, int dmgID = 0);
    static const std::vector<ArmorType>& GetAllArmorType() { return armorTypeList; }
    static const std::vector<DamageType>& GetAllDamageType() { return damageTypeList; }
    // The entry at `ID`, or nullptr with a logged line.
    static const ArmorType* GetArmorTypeInfo(int ID);
    static const DamageType* GetDamageTypeInfo(int ID);
};

}  // namespace citadel
