#include "platform/local/SqliteStatement.h"

#include <climits>

#include <sqlite3.h>

namespace citadel {

SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql) : connection(connection) {
    if (connection == nullptr) {
        prepareCode = SQLITE_MISUSE;
        prepareError = "no database connection";
        return;
    }
    // Persistent: the stores keep their statements for the whole session.
    prepareCode = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (prepareCode != SQLITE_OK) {
        prepareError = sqlite3_errmsg(connection);
    } else if (statement == nullptr) {
        prepareCode = SQLITE_MISUSE;
        prepareError = "the SQL text holds no statement";
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement); }

int SqliteStatement::BindText(int index, const std::string& text) {
    if (!IsReady()) return prepareCode;
    if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // With an explicit length, so keys holding NUL bytes are stored whole instead of cut at the first one.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int SqliteStatement::BindInt64(int index, int64_t number) {
    if (!IsReady()) return prepareCode;
    return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(number));
}

int SqliteStatement::Step() {
    if (!IsReady()) return prepareCode;
    return sqlite3_step(statement);
}

void SqliteStatement::Reset() {
    if (!IsReady()) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!IsReady()) return {};
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    // Length asked after the text: column_text may convert the value, and the length is of the converted form.
    int length = sqlite3_column_bytes(statement, column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

int64_t SqliteStatement::ColumnInt64(int column) const {
    if (!IsReady()) return 0;
    return static_cast<int64_t>(sqlite3_column_int64(statement, column));
}

std::string SqliteStatement::ErrorMessage() const {
    if (!IsReady()) return prepareError;
    return sqlite3_errmsg(connection);
}

}  // namespace citadel
