/*
 * Keeps saved progress as numbers tagged int or bool: loads read the SqliteValueTable's memory
 * copy, and saves go through it to the save_values table.
 */
#include "platform/local/SqliteSaveStore.h"

namespace citadel {

namespace {

const SqliteValueTable::Statements saveValuesSql = {
    "SELECT key, type, value FROM save_values",
    "INSERT INTO save_values (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM save_values WHERE key = ?1",
};

}  // namespace

SqliteSaveStore::SqliteSaveStore(SqliteDatabase& database) : table(database, "save_values", saveValuesSql) {}

bool SqliteSaveStore::HasKey(const std::string& key) const { return table.Find(key) != nullptr; }

int SqliteSaveStore::LoadInt(const std::string& key) const {
    const SqliteValueTable::Value* value = table.Find(key);
    // An absent key reads as 0, just like a saved 0; HasKey tells them apart.
    return value != nullptr ? value->number : 0;
}

bool SqliteSaveStore::LoadBool(const std::string& key) const { return LoadInt(key) != 0; }

void SqliteSaveStore::SaveInt(int value, const std::string& key) {
    table.Write(key, {SqliteValueTable::_ValueType::Int, value});
}

void SqliteSaveStore::SaveBool(bool value, const std::string& key) {
    // The tag counts when values are compared, so saving true over an int 1 still writes the row.
    table.Write(key, {SqliteValueTable::_ValueType::Bool, value ? 1 : 0});
}

}  // namespace citadel
