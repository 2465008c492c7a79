#include "app/LocalServices.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"
#include "progression/ShopCatalog.h"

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

std::filesystem::path CloudFolderOf(const std::filesystem::path& dataDir, const std::filesystem::path& cloudDir) {
    if (!cloudDir.empty() || dataDir.empty()) return cloudDir;
    return dataDir / LocalServices::defaultCloudFolder;
}

}  // namespace

std::vector<StoreProduct> LocalServices::StoreCatalogue() {
    std::vector<StoreProduct> products;
    for (const ShopCatalog::Upgrade& upgrade : ShopCatalog::Upgrades()) {
        for (int level = 1; level <= upgrade.MaxLevel(); ++level) {
            const ShopCatalog::UpgradeOffer offer = *ShopCatalog::Offer(upgrade, level);
            products.push_back({offer.productId, fmt::format("{}, level {}", upgrade.title, level),
                                _ProductType::Consumable, ShopCatalog::kitCurrency, offer.price, ""});
        }
    }
    for (const ShopCatalog::GearProduct& pack : ShopCatalog::GearPacks())
        products.push_back(
            {pack.id, ShopCatalog::FormatGear(pack.gear) + " Gear", _ProductType::Consumable, "", 0, pack.realPrice});
    const ShopCatalog::GearProduct& removeAds = ShopCatalog::RemoveAds();
    products.push_back({removeAds.id, "Remove ads, with " + ShopCatalog::FormatGear(removeAds.gear) + " Gear",
                        _ProductType::NonConsumable, "", 0, removeAds.realPrice});
    return products;
}

LocalServices::LocalServices(SqliteDatabase& database, const std::filesystem::path& dataDir, SceneManager& scenes,
                             Options options)
    : levels(database, scenes, LoadLevelList(), Content::SceneNames()),
      ads(options.ads),
      play(database, CloudFolderOf(dataDir, options.cloudDir)),
      purchases(database, StoreCatalogue()),
      events(dataDir),
      remoteConfig(dataDir.empty() ? std::filesystem::path() : dataDir / LocalRemoteConfig::fileName),
      onlineCheck(options.online) {
    LevelProfile::SetCurrent(&levels);
    AdService::SetCurrent(&ads);
    PlayServices::SetCurrent(&play);
    PurchaseKit::SetCurrent(&purchases);
    // The store on this machine is a developer's: what it is told and what it reports belongs in the log.
    purchases.debug = true;
    Analytics::SetCurrent(&events);
    Attribution::SetCurrent(&events);
    RemoteConfigService::SetCurrent(&remoteConfig);
    OnlineCheck::SetCurrent(&onlineCheck);
    DeviceClock::SetCurrent(&clock);
}

}  // namespace citadel
