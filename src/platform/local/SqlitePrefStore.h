#pragma once

#include <string>

#include "platform/PrefStore.h"
#include "platform/local/SqliteValueTable.h"

namespace citadel {

class SqliteDatabase;

// The preference store on this machine: table prefs of the shared save database, apart from the saved
// progress so a key of one never shadows the same key of the other.
class SqlitePrefStore final : public PrefStore {
public:
    // Reads the whole table now; the database must outlive the store.
    explicit SqlitePrefStore(SqliteDatabase& database);

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;

private:
    SqliteValueTable table;
};

}  // namespace citadel
