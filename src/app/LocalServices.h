#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/local/LocalAdService.h"
#include "platform/local/LocalEventLog.h"
#include "platform/local/LocalLevelProfile.h"
#include "platform/local/LocalOnlineCheck.h"
#include "platform/local/LocalPlayServices.h"
#include "platform/local/LocalPurchaseKit.h"
#include "platform/local/LocalRemoteConfig.h"
#include "platform/local/SystemClock.h"

namespace citadel {

class SceneManager;
class SqliteDatabase;

// Every platform service's local implementation, made current for as long as this lives. The window and the
// headless runs make one after the engine and the save database, so it goes before either.
class LocalServices {
public:
    struct Options {
        _AdOutcome ads = _AdOutcome::Watch;
        bool online = true;
        // The folder that plays the cloud of saved games; empty: "cloud" in the data directory (none without one).
        std::filesystem::path cloudDir;
    };
    static constexpr const char* defaultCloudFolder = "cloud";

    // `dataDir` empty: nothing is written besides the database (which may be in memory).
    LocalServices(SqliteDatabase& database, const std::filesystem::path& dataDir, SceneManager& scenes,
                  Options options);
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    LocalLevelProfile& Levels() { return levels; }
    LocalAdService& Ads() { return ads; }
    LocalPlayServices& Play() { return play; }
    LocalPurchaseKit& Purchases() { return purchases; }

    // The store console's side of the shop: every product the game grants, with what the store charges for it.
    static std::vector<StoreProduct> StoreCatalogue();

private:
    LocalLevelProfile levels;
    LocalAdService ads;
    LocalPlayServices play;
    LocalPurchaseKit purchases;
    LocalEventLog events;
    LocalRemoteConfig remoteConfig;
    LocalOnlineCheck onlineCheck;
    SystemClock clock;
};

}  // namespace citadel
