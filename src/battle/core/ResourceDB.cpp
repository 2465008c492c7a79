#include "battle/core/ResourceDB.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"

namespace citadel {

const ResourceDB& ResourceDB::Get() {
    static const ResourceDB database = [] {
        ResourceDB loaded;
        if (std::string error = Content::LoadRecord(resourcePath, loaded); !error.empty()) {
            spdlog::error("{}", error);
            loaded.rscList.clear();  // a half-read list would give the battle resources nobody authored
        }
        return loaded;
    }();
    return database;
}

std::vector<Rsc> ResourceDB::LoadClone() {
    std::vector<Rsc> clones;
    for (const Rsc& rsc : Get().rscList) clones.push_back(rsc.Clone());
    return clones;
}

}  // namespace citadel
