#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/BattleTestScene.h"
#include "platform/LevelList.h"
#include "platform/SaveStore.h"
#include "platform/local/LocalAdService.h"
#include "platform/local/LocalLevelProfile.h"
#include "platform/local/LocalPlayServices.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"
#include "progression/FirstRun.h"

namespace citadel::test {

// A small campaign: the menus, "Level 1" to "Level 7", "Level 20", "Level 40" and two endless levels.
inline LevelList SmallLevelList() {
    LevelList list;
    list.levels = {{"Start", "", false}, {"LevelSelect", "", false}};
    std::string previous;
    for (const char* name : {"Level 1", "Level 2", "Level 5", "Level 6", "Level 7", "Level 20", "Level 40"}) {
        list.levels.push_back({name, previous, true});
        previous = name;
    }
    list.levels.push_back({"Level 05 EndLess", "Level 5", false});
    list.levels.push_back({"Level 20 EndLess", "Level 20", false});
    return list;
}

// An engine whose active scene is the level `levelName`, with every local service current: the save store (after
// the main menu's first run), the level list, advertisements ending as `ads` says, leaderboards. The save database
// is in memory, or in `dataDir` when one is given.
class ProgressionScene : public BattleTestScene {
public:
    explicit ProgressionScene(const std::string& levelName, _AdOutcome ads = _AdOutcome::Watch,
                              std::filesystem::path dataDir = {})
        : BattleTestScene(levelName), dataDir(std::move(dataDir)), ads(ads) {
        SaveStore::SetCurrent(&save);
        LevelProfile::SetCurrent(&levels);
        AdService::SetCurrent(&this->ads);
        PlayServices::SetCurrent(&play);
        FirstRun::InitMainMenu(save);
    }
    ~ProgressionScene() { Time::SetTimeScale(1); }

    std::filesystem::path dataDir;
    SqliteDatabase database{dataDir};
    SqliteSaveStore save{database};
    LocalLevelProfile levels{database,
                             engine.Scenes(),
                             SmallLevelList(),
                             {"Start", "LevelSelect", "Loading2", "Level 1", "Level 2", "Level 5", "Level 6", "Level 7",
                              "Level 20", "Level 40", "Level 05 EndLess", "Level 20 EndLess"}};
    LocalAdService ads;
    LocalPlayServices play{database};
};

}  // namespace citadel::test
