#pragma once

#include <vector>

#include "battle/units/ArmorType.h"
#include "battle/units/DamageType.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// The battle's table of damage types against armor types. The scene's component holds it, read from the stored
// table when it wakes, so every battle starts from the table of the current content root and none inherits what
// an earlier scene loaded or changed. The static queries read the scene's table; a scene without one has no
// armor or damage types and every factor is 1.
class DamageTable : public Component {
    CITADEL_COMPONENT(DamageTable)
public:
    static inline SceneSingleton<DamageTable> instance;

    std::vector<ArmorType> armorTypeList;
    std::vector<DamageType> damageTypeList;

    void Awake() override;
    void OnDestroy() override;
    // Reads the stored table into the lists. A broken file is logged and leaves both lists empty.
    void LoadDatabase();

    // The factor on damage of type `dmgID` against armor `armorID`; 1 outside the table. Negative ids count as 0.
    static float GetModifier(int armorID = 0, int dmgID = 0);
    static const std::vector<ArmorType>& GetAllArmorType();
    static const std::vector<DamageType>& GetAllDamageType();
    // The entry at `ID`, or nullptr with a logged line.
    static const ArmorType* GetArmorTypeInfo(int ID);
    static const DamageType* GetDamageTypeInfo(int ID);
};

}  // namespace citadel
