#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace citadel {

// One prepared statement, finalized with this object. Values only ever enter SQL through the Bind calls,
// so no key can change what a statement does. The connection must outlive the statement.
class SqliteStatement {
public:
    // Never throws: a statement that fails to prepare (or a null connection) is not ready, and every Step on
    // it returns the preparation's error code.
    SqliteStatement(sqlite3* connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsReady() const { return statement != nullptr; }
    // SQLITE_OK once prepared; otherwise why it was not (e.g. SQLITE_ERROR for a missing column).
    int PrepareCode() const { return prepareCode; }

    // Parameter indexes start at 1, as in SQLite. Return SQLite result codes (SQLITE_OK on success).
    int BindText(int index, const std::string& text);
    int BindInt64(int index, int64_t number);

    // SQLITE_ROW while rows come, SQLITE_DONE at the end, an error code otherwise.
    int Step();
    // Call when done with a run: an unreset statement keeps its read snapshot, which in WAL mode stops the
    // log from ever being checkpointed. Also clears the bindings.
    void Reset();

    // The current row's columns; only valid after Step returned SQLITE_ROW. Text may hold NUL bytes.
    std::string ColumnText(int column) const;
    int64_t ColumnInt64(int column) const;

    // The message for the last failure on this statement's connection.
    std::string ErrorMessage() const;

private:
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    int prepareCode = 0;
    std::string prepareError;  // kept: the connection's message is overwritten by later calls
};

}  // namespace citadel
