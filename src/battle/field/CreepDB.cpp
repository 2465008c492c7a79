#include "battle/field/CreepDB.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"

namespace citadel {

const CreepDB& CreepDB::Get() {
    static const CreepDB database = [] {
        CreepDB loaded;
        if (std::string error = Content::LoadRecord(resourcePath, loaded); !error.empty()) {
            spdlog::error("{}", error);
            loaded.creepList.clear();  // a half-read list would offer creeps nobody listed
        }
        return loaded;
    }();
    return database;
}

}  // namespace citadel
