/*
 * Reads the resource list through `Content` and clones it entry by entry, keeping database order
 * for each battle.
 */
#include "battle/core/ResourceDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const ResourceDB& ResourceDB::Get() { return Content::Database<ResourceDB>(resourcePath); }

std::vector<Rsc> ResourceDB::LoadClone() {
    std::vector<Rsc> clones;
    for (const Rsc& rsc : Get().rscList) clones.push_back(rsc.Clone());
    return clones;
}

}  // namespace citadel
