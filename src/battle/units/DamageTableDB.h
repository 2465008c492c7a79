#pragma once

#include <vector>

#include "battle/units/ArmorType.h"
#include "battle/units/DamageType.h"

namespace citadel {

// The stored damage table "DB_Citadel/DamageTableDB": every armor type with its modifiers and every damage type.
class DamageTableDB {
public:
    static constexpr const char* resourcePath = "DB_Citadel/DamageTableDB";

    std::vector<ArmorType> armorTypeList;
    std::vector<DamageType> damageTypeList;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("armorTypeList", armorTypeList);
        visitor.Field("damageTypeList", damageTypeList);
        for (const auto& [name, repeated] : {std::pair("armorTypeList", CitadelItem::RepeatedID(armorTypeList)),
                                             std::pair("damageTypeList", CitadelItem::RepeatedID(damageTypeList))})
            visitor.Require(repeated.empty(), name, repeated);
    }
};

}  // namespace citadel
