#include "platform/local/SqliteDatabase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include <cerrno>

#include <spdlog/fmt/chrono.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/local/SqliteStatement.h"
#include "platform/local/SqliteValueTable.h"

namespace citadel {

namespace fs = std::filesystem;

namespace {

// How long a statement waits for a lock held by another connection (a second game instance, a checkpoint)
// before it gives SQLITE_BUSY. Short, because the game's one thread stands still meanwhile, and a store
// that gets SQLITE_BUSY keeps the value in memory and retries on its next save.
constexpr int busyTimeoutMs = 250;

constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;

// Every file SQLite writes starts with these 16 bytes (the text and its NUL).
constexpr char sqliteHeader[16] = "SQLite format 3";

// Files SQLite keeps beside a database, named by appending these. They move together: the set-aside copy
// keeps its unapplied log frames (and so opens as the database it was), and the fresh file never replays them.
constexpr std::array<const char*, 4> companionSuffixes = {"", "-wal", "-shm", "-journal"};

struct TableSchema {
    const char* name;
    const char* create;
    // Prepared, never run: it compiles only when the columns exist and `key` is unique, which is what the
    // stores' upserts rely on. A file whose tables fail it cannot be used.
    const char* probe;
};

// Every table has one shape, so one class (SqliteValueTable) keeps either. WITHOUT ROWID: the text key is
// the only lookup, so rows live in the key's b-tree instead of a second one.
constexpr TableSchema schema[] = {
    {"save_values",
     "CREATE TABLE IF NOT EXISTS save_values (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
     "value INTEGER NOT NULL) WITHOUT ROWID",
     "INSERT INTO save_values (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO NOTHING"},
    {"prefs",
     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
     "value INTEGER NOT NULL) WITHOUT ROWID",
     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO NOTHING"},
    {"level_progress",
     "CREATE TABLE IF NOT EXISTS level_progress (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
     "value INTEGER NOT NULL) WITHOUT ROWID",
     "INSERT INTO level_progress (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO NOTHING"},
    {"play_services",
     "CREATE TABLE IF NOT EXISTS play_services (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
     "value INTEGER NOT NULL) WITHOUT ROWID",
     "INSERT INTO play_services (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO NOTHING"},
    {"purchase_kit",
     "CREATE TABLE IF NOT EXISTS purchase_kit (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
     "value INTEGER NOT NULL) WITHOUT ROWID",
     "INSERT INTO purchase_kit (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO NOTHING"},
};

constexpr const char* setAsideText =
    "Save database \"{}\" is damaged ({}); moved it to \"{}\" and starting a fresh one";
constexpr const char* cannotSetAsideText = "save database \"{}\" is damaged ({}) and cannot be moved aside ({})";
constexpr const char* unusableText = "save database \"{}\" cannot be used ({})";
constexpr const char* inMemoryText = "Saving in memory only: {}; nothing saved in this session will be kept";
constexpr const char* copiedText = "Save database \"{}\" read into memory; the game goes on with its progress";
constexpr const char* notCopiedText = "Save database \"{}\" cannot be read into memory ({}); the game starts afresh";
constexpr const char* noDatabaseText = "Even an in-memory save database cannot be opened ({}); nothing will be saved";
constexpr const char* journalModeText =
    "Save database \"{}\" runs in journal mode \"{}\" instead of WAL; saves still commit, more slowly";

enum class _OpenOutcome : int32_t { Opened = 0, Damaged = 1, Unavailable = 2 };

struct OpenAttempt {
    _OpenOutcome outcome = _OpenOutcome::Unavailable;
    std::string reason;             // for the log; empty when opened
    sqlite3* connection = nullptr;  // set only when opened
};

// Lock contention, a full disk, memory or I/O trouble say nothing about the file's content: moving it aside
// would hide the player's progress over a passing problem. Anything else (not a database, broken pages,
// the file itself cannot be opened, unusable tables) means this file will not work as it is.
_OpenOutcome OutcomeOf(int code) {
    if (code == SQLITE_IOERR_SHORT_READ) return _OpenOutcome::Damaged;  // the file ends before its pages do
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_INTERRUPT:
            return _OpenOutcome::Unavailable;
        default:
            return _OpenOutcome::Damaged;
    }
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A file this game wrote starts with the header once anything was written to it, so a headerless one has lost
// its content. An empty one never had any: SQLite builds the new database inside it.
std::string HeaderProblem(const fs::path& file) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return {};
    if (!fs::is_regular_file(status)) return "not a regular file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};  // SQLite's open then says why it cannot be read
    char header[sizeof sqliteHeader] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return {};  // a first start killed before its first write: a new save, not damage
    if (in.gcount() < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, sqliteHeader, sizeof header) != 0)
        return "not an SQLite database";
    return {};
}

// Empty on success, otherwise SQLite's message.
std::string Execute(sqlite3* connection, const char* sql) {
    if (connection == nullptr) return "no database";
    char* message = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &message) == SQLITE_OK) return "";
    std::string failure = message != nullptr ? message : sqlite3_errmsg(connection);
    sqlite3_free(message);
    return failure;
}

int Run(sqlite3* connection, const char* sql, std::string& problem) {
    SqliteStatement statement(connection, sql);
    int code = statement.Step();
    while (code == SQLITE_ROW) code = statement.Step();
    if (code == SQLITE_DONE) return SQLITE_OK;
    problem = statement.ErrorMessage();
    return code;
}

// quick_check, not integrity_check: it skips comparing indexes with their tables, the part whose cost grows
// with the file, and still finds the broken pages and trees that a torn write or a cut copy leaves.
int QuickCheck(sqlite3* connection, std::string& problem) {
    SqliteStatement check(connection, "PRAGMA quick_check(1)");
    int code = check.Step();
    if (code != SQLITE_ROW) {
        problem = check.ErrorMessage();
        return code == SQLITE_DONE ? SQLITE_CORRUPT : code;
    }
    std::string verdict = check.ColumnText(0);
    if (verdict == "ok") return SQLITE_OK;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line per problem
    problem = "quick_check: " + verdict;
    return SQLITE_CORRUPT;
}

// synchronous = FULL, not NORMAL: in WAL mode NORMAL survives a crash of the game but may drop the last
// commits on a power loss, which on a phone is the battery running out right after a purchase or a won
// level. FULL costs one sync of the log per save; saves follow game events, not frames, so it goes unfelt.
// Set before the switch to WAL, which is the first write to a new file: it syncs as the setting says.
int ConfigureJournal(sqlite3* connection, const fs::path& file, _Syncing syncing, std::string& problem) {
    const char* synchronous =
        syncing == _Syncing::OffForTests ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL";
    if (int code = Run(connection, synchronous, problem); code != SQLITE_OK) return code;
    SqliteStatement wal(connection, "PRAGMA journal_mode = WAL");
    int code = wal.Step();
    if (code != SQLITE_ROW) {
        problem = wal.ErrorMessage();
        return code;
    }
    // Not fatal: some file systems lack the shared memory WAL needs, and the rollback journal still
    // commits every save.
    if (std::string mode = wal.ColumnText(0); mode != "wal") spdlog::warn(journalModeText, file.string(), mode);
    wal.Reset();
    return SQLITE_OK;
}

// Read-only, and run before anything writes: a file that turns out unusable is set aside exactly as found.
int CheckTables(sqlite3* connection, std::string& problem) {
    SqliteStatement find(connection, "SELECT count(*) FROM sqlite_master WHERE name = ?1");
    for (const TableSchema& table : schema) {
        find.BindText(1, table.name);
        int code = find.Step();
        if (code != SQLITE_ROW) {
            problem = find.ErrorMessage();
            return code;
        }
        bool present = find.ColumnInt64(0) > 0;
        find.Reset();
        if (!present) continue;  // created later, like in a fresh file
        SqliteStatement probe(connection, table.probe);
        if (probe.PrepareCode() != SQLITE_OK) {
            problem = "unusable tables: " + probe.ErrorMessage();
            return probe.PrepareCode();
        }
    }
    return SQLITE_OK;
}

int CreateTables(sqlite3* connection, std::string& problem) {
    for (const TableSchema& table : schema)
        if (int code = Run(connection, table.create, problem); code != SQLITE_OK) return code;
    return SQLITE_OK;
}

OpenAttempt OpenAndCheck(const fs::path& file, _Syncing syncing) {
    bool existed = Exists(file);
    if (std::string problem = HeaderProblem(file); !problem.empty()) return {_OpenOutcome::Damaged, problem, nullptr};
    sqlite3* connection = nullptr;
    std::string problem;
    int code = sqlite3_open_v2(file.string().c_str(), &connection, openFlags, nullptr);
    if (code != SQLITE_OK) {
        problem = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    } else {
        sqlite3_busy_timeout(connection, busyTimeoutMs);
        code = QuickCheck(connection, problem);
    }
    if (code == SQLITE_OK) code = CheckTables(connection, problem);
    if (code == SQLITE_OK) code = ConfigureJournal(connection, file, syncing, problem);
    if (code == SQLITE_OK) code = CreateTables(connection, problem);
    if (code == SQLITE_OK) return {_OpenOutcome::Opened, {}, connection};
    // Closed before anything is renamed: no handle may stay on the files while they move.
    sqlite3_close_v2(connection);
    // A file that did not exist has nothing to set aside; the directory is what fails.
    return {existed ? OutcomeOf(code) : _OpenOutcome::Unavailable, problem, nullptr};
}

// Permissions say nothing about the file's content: a file the game may not read or write, or a folder it may
// not write in, is left exactly as it is. Empty when the game may do both.
std::string PermissionProblem(const fs::path& file) {
    const auto refused = [](const fs::path& path, int mode) {
        return ::access(path.c_str(), mode) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    if (Exists(file) && refused(file, R_OK | W_OK))
        return fmt::format("no permission to read and write \"{}\" ({})", file.string(), std::strerror(errno));
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (fs::is_directory(folder, ec) && refused(folder, W_OK | X_OK))
        return fmt::format("no permission to write in \"{}\" ({})", folder.string(), std::strerror(errno));
    return {};
}

// A read-only connection to `file` that leaves no file beside it. Without a log of unapplied saves the main
// file holds everything, and it is opened as immutable: a read-only database in WAL mode would otherwise make
// its shared-memory file, which a folder the game may not write in refuses.
sqlite3* OpenReadOnly(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    if (!Exists(file.string() + "-wal")) uri += "?immutable=1";
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(connection);
        return nullptr;
    }
    return connection;
}

bool AnyCompanionExists(const std::string& base) {
    for (const char* suffix : companionSuffixes)
        if (Exists(base + suffix)) return true;
    return false;
}

// UTC, so the names sort in the order the damage was found whatever the player's time zone. Two damaged
// files within one second get numbered names: a rename onto an existing name would replace the first.
std::string FreeAsideName(const fs::path& file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::string base = file.string() + ".damaged-" + fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(now));
    std::string name = base;
    for (int number = 2; AnyCompanionExists(name); ++number) name = base + "-" + std::to_string(number);
    return name;
}

// Returns the main file's new path, or empty with `error` set. The main file moves first so that a
// failure leaves it next to what it was: the companions on their own are no database.
fs::path SetAside(const fs::path& file, std::string& error) {
    std::string target = FreeAsideName(file);
    for (const char* suffix : companionSuffixes) {
        fs::path from = file.string() + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error = fmt::format("\"{}\" to \"{}\": {}", from.string(), target + suffix, ec.message());
            return {};
        }
    }
    return target;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const fs::path& dataDir, _Syncing syncing) {
    if (dataDir.empty()) {
        OpenInMemory("no data directory");
        return;
    }
    OpenFile(dataDir / fileName, syncing);
}

SqliteDatabase::~SqliteDatabase() {
    // close_v2: should a statement outlive us by mistake, the connection lingers until it is finalized
    // instead of the close failing and leaking it.
    sqlite3_close_v2(connection);
}

void SqliteDatabase::OpenFile(const fs::path& file, _Syncing syncing) {
    if (std::string problem = PermissionProblem(file); !problem.empty()) {
        OpenInMemory(problem);
        CopyIntoMemory(file);
        return;
    }
    OpenAttempt attempt = OpenAndCheck(file, syncing);
    if (attempt.outcome == _OpenOutcome::Damaged) {
        std::string moveError;
        fs::path aside = SetAside(file, moveError);
        if (aside.empty()) {
            OpenInMemory(fmt::format(cannotSetAsideText, file.string(), attempt.reason, moveError));
            return;
        }
        spdlog::warn(setAsideText, file.string(), attempt.reason, aside.string());
        setAsidePath = aside;
        attempt = OpenAndCheck(file, syncing);
    }
    if (attempt.outcome != _OpenOutcome::Opened) {
        OpenInMemory(fmt::format(unusableText, file.string(), attempt.reason));
        return;
    }
    connection = attempt.connection;
    filePath = file;
}

// What the file holds, so that the player plays on with the progress they had; a file that cannot be read
// even so leaves the memory database empty.
void SqliteDatabase::CopyIntoMemory(const fs::path& file) {
    if (connection == nullptr || ::access(file.c_str(), R_OK) != 0) return;
    sqlite3* source = OpenReadOnly(file);
    int code = source ? SQLITE_OK : SQLITE_CANTOPEN;
    std::string problem;
    if (code == SQLITE_OK) code = QuickCheck(source, problem);
    if (code == SQLITE_OK) code = CheckTables(source, problem);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(connection, "main", source, "main");
        code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(connection);
        sqlite3_backup_finish(backup);
        if (code == SQLITE_DONE) code = CreateTables(connection, problem);
    }
    if (code == SQLITE_OK)
        spdlog::info(copiedText, file.string());
    else
        spdlog::error(notCopiedText, file.string(), problem.empty() ? sqlite3_errstr(code) : problem);
    sqlite3_close_v2(source);
}

void SqliteDatabase::OpenInMemory(const std::string& why) {
    spdlog::error(inMemoryText, why);
    sqlite3* memory = nullptr;
    std::string problem;
    int code = sqlite3_open_v2(":memory:", &memory, openFlags, nullptr);
    if (code == SQLITE_OK)
        code = CreateTables(memory, problem);
    else
        problem = sqlite3_errstr(code);
    if (code != SQLITE_OK) {
        spdlog::error(noDatabaseText, problem);
        sqlite3_close_v2(memory);
        return;
    }
    connection = memory;
}

void SqliteDatabase::EndGroup() {
    if (groupDepth == 0 || --groupDepth > 0) return;
    std::vector<SqliteValueTable*> writers;
    for (SqliteValueTable* table : tables)
        if (table->HasPending()) writers.push_back(table);
    if (writers.empty()) return;
    const std::string failure = Transaction([&writers] {
        for (SqliteValueTable* table : writers)
            if (std::string problem = table->WritePendingRows(); !problem.empty()) return problem;
        return std::string();
    });
    for (SqliteValueTable* table : writers) table->Settle(failure);
}

std::string SqliteDatabase::Transaction(const std::function<std::string()>& writeRows) {
    if (std::string failure = Execute(connection, "BEGIN IMMEDIATE"); !failure.empty()) return failure;
    if (std::string failure = writeRows(); !failure.empty()) {
        Execute(connection, "ROLLBACK");
        return failure;
    }
    std::string failure = Execute(connection, "COMMIT");
    if (!failure.empty()) Execute(connection, "ROLLBACK");
    return failure;
}

void SqliteDatabase::Attach(SqliteValueTable& table) { tables.push_back(&table); }

void SqliteDatabase::Detach(SqliteValueTable& table) { std::erase(tables, &table); }

}  // namespace citadel
