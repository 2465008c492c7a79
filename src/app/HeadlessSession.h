#pragma once

#include <memory>
#include <string>

#include "app/HeadlessOptions.h"
#include "app/LocalServices.h"
#include "platform/engine/Engine.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqlitePrefStore.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel {

// What every headless run stands on: the content folder, the save database in the data directory (the save and
// preference stores), the engine
// loading scenes from the content and the local services, all made current for the session's lifetime.
class HeadlessSession {
public:
    explicit HeadlessSession(const HeadlessOptions& options);

    // Empty when the session is ready; otherwise why it could not start.
    const std::string& Error() const { return error; }
    Engine& GetEngine() { return *engine; }
    LocalServices& Services() { return *services; }
    SaveStore& Save() { return *save; }

private:
    std::string error;
    std::unique_ptr<SqliteDatabase> database;
    std::unique_ptr<SqliteSaveStore> save;
    std::unique_ptr<SqlitePrefStore> prefs;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LocalServices> services;
};

}  // namespace citadel
