#include "app/LocalServices.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"

namespace citadel {
namespace {

// A content folder of battles alone (a modder's, a test's) has no level list: its scenes still play, and only the
// menus and the progress have nothing to work with. A list that is there but broken is an error.
LevelList LoadLevelList() {
    if (!std::filesystem::exists(Content::Root() / (std::string(LevelList::resourcePath) + ".json"))) {
        spdlog::debug("No level list in \"{}\"", Content::Root().string());
        return {};
    }
    return Content::LoadDatabase<LevelList>(LevelList::resourcePath);
}

}  // namespace

LocalServices::LocalServices(SqliteDatabase& database, const std::filesystem::path& dataDir, SceneManager& scenes,
                             Options options)
    : levels(database, scenes, LoadLevelList(), Content::SceneNames()),
      ads(options.ads),
      play(database),
      events(dataDir),
      remoteConfig(dataDir.empty() ? std::filesystem::path() : dataDir / LocalRemoteConfig::fileName),
      onlineCheck(options.online) {
    LevelProfile::SetCurrent(&levels);
    AdService::SetCurrent(&ads);
    PlayServices::SetCurrent(&play);
    Analytics::SetCurrent(&events);
    Attribution::SetCurrent(&events);
    RemoteConfigService::SetCurrent(&remoteConfig);
    OnlineCheck::SetCurrent(&onlineCheck);
    DeviceClock::SetCurrent(&clock);
}

}  // namespace citadel
