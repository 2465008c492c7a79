#pragma once

#include <string>
#include <vector>

#include "battle/core/Rsc.h"

namespace citadel {

// The resource database "DB_Citadel/ResourceDB": which resources a battle has, in order (gold first), with
// their default amounts. Held by `Content`, read once per content root; battles work on clones.
class ResourceDB {
public:
    static constexpr const char* resourcePath = "DB_Citadel/ResourceDB";

    std::vector<Rsc> rscList;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("rscList", rscList);
        const std::string repeated = CitadelItem::RepeatedID(rscList);
        visitor.Require(repeated.empty(), "rscList", repeated);
    }

    // The database of the current content root, loaded on first use. A broken file is logged and gives an empty
    // database.
    static const ResourceDB& Get();
    static std::vector<Rsc> LoadClone();
};

}  // namespace citadel
