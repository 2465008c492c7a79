/*
 * Builds the surroundings of a headless run in the order its parts depend on each other: content
 * root, data directory, database, stores, engine, services. The stores and the scene source are
 * made current globally, and loading a scene is left to the caller.
 */
#include "app/HeadlessSession.h"

#include "platform/DataDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"

namespace citadel {
namespace {

// Nobody watches a headless run's advertisements: they end as `--ads` says.
LocalServices::Options ServiceOptions(const HeadlessOptions& options) {
    LocalServices::Options services;
    services.online = options.online;
    services.cloudDir = options.cloudDir;
    // "complete", like any other text, leaves the default outcome of the options in place.
    if (options.ads == "skip") services.ads = _AdOutcome::Skip;
    if (options.ads == "unavailable") services.ads = _AdOutcome::Unavailable;
    return services;
}

}  // namespace

HeadlessSession::HeadlessSession(const HeadlessOptions& options) {
    if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
    const DataDirectory dataDir = DataDirectory::Resolve(options.dataDir);
    if (!dataDir.IsReady()) {
        // The pointers stay null from here, so callers must look at Error() before using the
        // getters.
        error = dataDir.Error();
        return;
    }
    // A damaged save file is set aside before anything could write to it.
    database = std::make_unique<SqliteDatabase>(dataDir.Path());
    save = std::make_unique<SqliteSaveStore>(*database);
    SaveStore::SetCurrent(save.get());
    prefs = std::make_unique<SqlitePrefStore>(*database);
    PrefStore::SetCurrent(prefs.get());
    engine = std::make_unique<Engine>();
    services = std::make_unique<LocalServices>(*database, dataDir.Path(), engine->Scenes(), ServiceOptions(options));
    if (options.screenSize.x > 0 && options.screenSize.y > 0)
        Screen::SetSize(options.screenSize.x, options.screenSize.y);
    // Seeded before the caller loads a scene, so that random draws made during loading follow the
    // seed too.
    Random::InitState(options.seed);
    engine->Scenes().SetSource(&Content::LoadScene);
}

}  // namespace citadel
