#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/local/SqliteStatement.h"

namespace citadel {

class SqliteDatabase;

// One key/value table of the save database, mirrored in memory. The memory copy is what the game reads, so a
// write the disk refuses (full, locked by another instance) still reads back for the rest of the session:
// the key stays pending and is written again before every later write, and once more on destruction.
// Each write is committed at once, in one transaction with every other key still pending, so a group of keys
// (between BeginGroup and EndGroup) and a retry after a failure reach the disk whole or not at all. A group is
// the database's: while one is open on any table of the connection, every table's writes wait for its end and
// land in the same transaction.
class SqliteValueTable {
public:
    // What the writer meant, stored beside the number. Loads convert either way, so a key that changes kind
    // between game versions reads sensibly; the column lets a tool or a later migration tell a flag from a count.
    enum class _ValueType : int32_t { Int = 0, Bool = 1 };

    struct Value {
        _ValueType type = _ValueType::Int;
        int number = 0;  // 0 / 1 for a Bool
        bool operator==(const Value&) const = default;
    };

    // The table's statements, as constants of the owning store: keys only ever arrive as bound parameters.
    // selectAll yields (key, type, value); upsert binds ?1 key, ?2 type, ?3 value; remove binds ?1 key.
    struct Statements {
        const char* selectAll;
        const char* upsert;
        const char* remove;
    };

    // `tableName` is for log lines. The database must outlive this table.
    SqliteValueTable(SqliteDatabase& database, const char* tableName, const Statements& sql);
    ~SqliteValueTable();
    SqliteValueTable(const SqliteValueTable&) = delete;
    SqliteValueTable& operator=(const SqliteValueTable&) = delete;

    // Null when the key is absent. Valid until the next Write or Erase.
    const Value* Find(const std::string& key) const;
    // Every key that starts with `prefix`, sorted.
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const;
    void Write(const std::string& key, Value value);
    void Erase(const std::string& key);
    // Writes wait in memory until the matching EndGroup; groups nest.
    void BeginGroup();
    void EndGroup();
    // SQLite's message for the write that last failed; empty once writes land again.
    const std::string& Problem() const { return problem; }

    // For the database's group commit: whether keys wait, writing their rows inside the open transaction (empty
    // on success, otherwise SQLite's message), and taking the transaction's outcome (empty when it committed).
    bool HasPending() const { return !pending.empty(); }
    std::string WritePendingRows();
    void Settle(const std::string& failure);

private:
    void LoadAll(const char* selectAll);
    void Flush();
    void FlushNow();
    std::string WriteToDisk(const std::string& key);
    void ReportFailure(const std::string& key, const std::string& message);
    // The file for log lines, or "memory" on the in-memory fallback.
    std::string Where() const;

    SqliteDatabase& database;
    std::string tableName;
    SqliteStatement upsert;
    SqliteStatement remove;
    std::unordered_map<std::string, Value> values;
    // Keys whose row on disk differs from memory. Ordered, so retries and their log lines come in a stable order.
    std::set<std::string> pending;
    // Logged once per run of failures, not once per save: the game may save many keys in a row.
    bool failing = false;
    std::string problem;
};

}  // namespace citadel
