#include "battle/field/TowerDB.h"

#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"

namespace citadel {

const TowerDB& TowerDB::Get() {
    static const TowerDB database = [] {
        TowerDB loaded;
        if (std::string error = Content::LoadRecord(resourcePath, loaded); !error.empty()) {
            spdlog::error("{}", error);
            loaded.towerList.clear();  // a half-read list would offer towers nobody meant to list
        }
        return loaded;
    }();
    return database;
}

}  // namespace citadel
