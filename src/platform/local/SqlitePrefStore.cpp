/*
 * Answers preference reads from the memory copy held by a SqliteValueTable and hands it each
 * change, which it also writes to the prefs table.
 */
#include "platform/local/SqlitePrefStore.h"

namespace citadel {

namespace {

// ON CONFLICT (key) needs a unique key column in prefs; without one the upsert cannot be prepared.
const SqliteValueTable::Statements prefsSql = {
    "SELECT key, type, value FROM prefs",
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
};

}  // namespace

SqlitePrefStore::SqlitePrefStore(SqliteDatabase& database) : table(database, "prefs", prefsSql) {}

bool SqlitePrefStore::HasKey(const std::string& key) const { return table.Find(key) != nullptr; }

int SqlitePrefStore::GetInt(const std::string& key, int defaultValue) const {
    const SqliteValueTable::Value* value = table.Find(key);
    // The default stands in only for an absent key; a stored 0 comes back as 0.
    return value != nullptr ? value->number : defaultValue;
}

void SqlitePrefStore::SetInt(const std::string& key, int value) {
    table.Write(key, {SqliteValueTable::_ValueType::Int, value});
}

void SqlitePrefStore::DeleteKey(const std::string& key) { table.Erase(key); }

}  // namespace citadel
