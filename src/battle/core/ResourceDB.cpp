#include "battle/core/ResourceDB.h"

#include "platform/engine/Content.h"

namespace citadel {

const ResourceDB& ResourceDB::Get() {
    static const ResourceDB database = Content::LoadDatabase<ResourceDB>(resourcePath);
    return database;
}

std::vector<Rsc> ResourceDB::LoadClone() {
    std::vector<Rsc> clones;
    for (const Rsc& rsc : Get().rscList) clones.push_back(rsc.Clone());
    return clones;
}

}  // namespace citadel
