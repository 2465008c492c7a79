#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>

// Raw file and SQL access for the store tests: they check what is really on disk, not what the stores
// believe, and they prepare damaged files the game could meet.
namespace citadel::test {

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs statements on a connection of its own; returns SQLite's message, empty on success.
inline std::string Exec(sqlite3* connection, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    return text;
}

// The first column of the first row, as an integer; -1 when there is no row.
inline long long QueryInt(sqlite3* connection, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    long long result = -1;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return result;
}

inline std::string QueryText(sqlite3* connection, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return result;
}

// A connection to `file` outside the stores, closed with this object.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) {
        if (sqlite3_open(file.string().c_str(), &connection) != SQLITE_OK) {
            sqlite3_close(connection);
            connection = nullptr;
        }
    }
    ~RawConnection() { sqlite3_close(connection); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* Get() const { return connection; }
    void Close() {
        sqlite3_close(connection);
        connection = nullptr;
    }

private:
    sqlite3* connection = nullptr;
};

}  // namespace citadel::test
