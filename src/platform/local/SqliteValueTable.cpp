#include "platform/local/SqliteValueTable.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/local/SqliteDatabase.h"

namespace citadel {

namespace {

constexpr const char* loadFailedText = "Could not read table {} of \"{}\" ({}); starting from the {} values read";
constexpr const char* outOfRangeText = "Saved value {} of \"{}\" in table {} does not fit an int; using {}";
constexpr const char* writeFailedText =
    "Could not save \"{}\" in table {} of \"{}\" ({}); keeping it in memory and retrying on the next save";
constexpr const char* writesResumedText = "Saves reach table {} of \"{}\" again; every value kept in memory is written";
constexpr const char* unsavedText = "{} values of table {} were never written to \"{}\" and are lost with this session";

int ClampToInt(int64_t number) {
    if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

SqliteValueTable::_ValueType TypeOf(int64_t column) {
    // Anything but the Bool tag reads as an int: the number is what loads use, whatever the tag says.
    return column == static_cast<int64_t>(SqliteValueTable::_ValueType::Bool) ? SqliteValueTable::_ValueType::Bool
                                                                              : SqliteValueTable::_ValueType::Int;
}

}  // namespace

SqliteValueTable::SqliteValueTable(SqliteDatabase& database, const char* tableName, const Statements& sql)
    : database(database),
      tableName(tableName),
      upsert(database.Handle(), sql.upsert),
      remove(database.Handle(), sql.remove) {
    LoadAll(sql.selectAll);
    database.Attach(*this);
}

// A group still open cannot be waited for any longer: what is pending is written now, alone.
SqliteValueTable::~SqliteValueTable() {
    database.Detach(*this);
    if (pending.empty()) return;
    FlushNow();
    if (!pending.empty()) spdlog::error(unsavedText, pending.size(), tableName, Where());
}

const SqliteValueTable::Value* SqliteValueTable::Find(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

std::vector<std::string> SqliteValueTable::KeysStartingWith(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void SqliteValueTable::Write(const std::string& key, Value value) {
    // Re-saving an unchanged value is common in game code, and with synchronous=FULL each write costs a sync.
    if (const Value* current = Find(key); current != nullptr && *current == value && !pending.contains(key)) return;
    values[key] = value;
    pending.insert(key);
    Flush();
}

void SqliteValueTable::Erase(const std::string& key) {
    if (values.erase(key) == 0 && !pending.contains(key)) return;
    pending.insert(key);
    Flush();
}

void SqliteValueTable::LoadAll(const char* selectAll) {
    SqliteStatement select(database.Handle(), selectAll);
    int code = select.Step();
    for (; code == SQLITE_ROW; code = select.Step()) {
        std::string key = select.ColumnText(0);
        int64_t stored = select.ColumnInt64(2);
        int number = ClampToInt(stored);
        // A hand-edited or foreign file; clamping keeps the sign and the "a lot" of what was meant.
        if (number != stored) spdlog::warn(outOfRangeText, stored, key, tableName, number);
        values[std::move(key)] = Value{TypeOf(select.ColumnInt64(1)), number};
    }
    if (code != SQLITE_DONE) spdlog::error(loadFailedText, tableName, Where(), select.ErrorMessage(), values.size());
}

void SqliteValueTable::BeginGroup() { database.BeginGroup(); }

void SqliteValueTable::EndGroup() { database.EndGroup(); }

// One transaction for everything pending: what fails one write (a lock, a full disk) fails the rest, and a
// rolled-back flush leaves the file exactly as the last good one did.
void SqliteValueTable::Flush() {
    if (database.InGroup() || pending.empty()) return;
    FlushNow();
}

void SqliteValueTable::FlushNow() {
    Settle(database.Transaction([this] { return WritePendingRows(); }));
}

std::string SqliteValueTable::WritePendingRows() {
    for (const std::string& key : pending)
        if (std::string failure = WriteToDisk(key); !failure.empty()) return failure;
    return "";
}

void SqliteValueTable::Settle(const std::string& failure) {
    if (!failure.empty()) {
        ReportFailure(*pending.begin(), failure);
        return;
    }
    pending.clear();
    if (failing) spdlog::info(writesResumedText, tableName, Where());
    failing = false;
    problem.clear();
}

std::string SqliteValueTable::WriteToDisk(const std::string& key) {
    const Value* value = Find(key);
    SqliteStatement& statement = value != nullptr ? upsert : remove;
    int code = statement.BindText(1, key);
    if (value != nullptr && code == SQLITE_OK) code = statement.BindInt64(2, static_cast<int64_t>(value->type));
    if (value != nullptr && code == SQLITE_OK) code = statement.BindInt64(3, value->number);
    if (code == SQLITE_OK) code = statement.Step();
    // Read before Reset, which may replace the connection's message.
    std::string problem = code == SQLITE_DONE ? std::string() : statement.ErrorMessage();
    statement.Reset();
    return problem;
}

void SqliteValueTable::ReportFailure(const std::string& key, const std::string& message) {
    problem = message;
    if (failing) return;
    failing = true;
    spdlog::error(writeFailedText, key, tableName, Where(), message);
}

std::string SqliteValueTable::Where() const {
    return database.IsPersistent() ? database.FilePath().string() : std::string("memory");
}

}  // namespace citadel
