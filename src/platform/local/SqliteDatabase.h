#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace citadel {

class SqliteValueTable;

// Whether each commit waits for the disk. `OffForTests` is for tests and fuzzing, which open thousands of
// databases nobody keeps: a crash or power loss may then lose or break the file, so the game never uses it.
enum class _Syncing : int32_t { EveryCommit = 0, OffForTests = 1 };

// The one SQLite connection to <dataDir>/citadel.db that every local store shares, so that all saved state
// lives in a single file with one journal. Opening never fails from the game's point of view:
//  - a file that is not a database, fails `PRAGMA quick_check`, cannot be opened, or has tables the stores
//    cannot use is renamed aside to citadel.db.damaged-<UTC time> (with its -wal/-shm/-journal files), a
//    warning names both paths, and a fresh database is created in its place;
//  - a file the game may not read or write, or a data directory it may not write in, is left as it is: the
//    problem is logged, and what the file holds is read into an in-memory database where it can be read;
//  - an empty file (a first start killed before its first write) is a new database, not damage;
//  - when no database file can be used at all, the connection is to an in-memory database (logged as an
//    error), so the game runs on and only loses what it saves this session.
// Nothing here ever deletes or overwrites a file.
// Lifetime: construct before the stores and destroy after them; they keep prepared statements on it.
class SqliteDatabase {
public:
    static constexpr const char* fileName = "citadel.db";

    // An empty `dataDir` (no data directory could be resolved) opens the in-memory database directly.
    explicit SqliteDatabase(const std::filesystem::path& dataDir, _Syncing syncing = _Syncing::EveryCommit);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // False when running on the in-memory fallback: nothing saved this session survives it.
    bool IsPersistent() const { return !filePath.empty(); }
    // The database file; empty for the in-memory fallback.
    const std::filesystem::path& FilePath() const { return filePath; }
    // Where a damaged file found at open was moved; empty when none was.
    const std::filesystem::path& SetAsidePath() const { return setAsidePath; }
    // Null only if even an in-memory database could not be opened (out of memory).
    sqlite3* Handle() const { return connection; }

    // While a group is open, the writes of every table on this connection wait in memory; the outermost EndGroup
    // commits all of them in one transaction. A change that spans tables (a purchase's grant in save_values and
    // the ledger's mark of it in purchase_kit) so reaches the disk whole or not at all. Groups nest.
    void BeginGroup() { ++groupDepth; }
    void EndGroup();
    bool InGroup() const { return groupDepth > 0; }
    // Runs `writeRows` (which returns SQLite's message on failure, otherwise an empty string) in one transaction.
    // Empty on success; otherwise the message, and nothing `writeRows` wrote is on disk.
    std::string Transaction(const std::function<std::string()>& writeRows);
    // A table joins the groups from its construction to its destruction.
    void Attach(SqliteValueTable& table);
    void Detach(SqliteValueTable& table);

private:
    void OpenFile(const std::filesystem::path& file, _Syncing syncing);
    void OpenInMemory(const std::string& why);
    void CopyIntoMemory(const std::filesystem::path& file);

    sqlite3* connection = nullptr;
    std::filesystem::path filePath;
    std::filesystem::path setAsidePath;
    int groupDepth = 0;
    std::vector<SqliteValueTable*> tables;
};

}  // namespace citadel
