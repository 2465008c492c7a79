#include "platform/local/SqliteDatabase.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../ScratchDirectory.h"
#include "SqliteTestFiles.h"
#include "platform/engine/LogCapture.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel {
namespace {

namespace fs = std::filesystem;

// A sound SQLite file whose tables are not the ones the stores need.
void MakeForeignDatabase(const fs::path& file, const char* tables) {
    test::RawConnection raw(file);
    ASSERT_NE(raw.Get(), nullptr);
    ASSERT_EQ(test::Exec(raw.Get(), tables), "");
}

void MakeGarbage(const fs::path& file) {
    test::WriteBytes(file, std::string(8192, 'x') + "\x01\x02\x03 not a database");
}
void MakeCutHeader(const fs::path& file) { test::WriteBytes(file, "SQLite form"); }
void MakeDirectory(const fs::path& file) { fs::create_directory(file); }
void MakeForeignColumns(const fs::path& file) { MakeForeignDatabase(file, "CREATE TABLE save_values (x);"); }
void MakeKeyNotUnique(const fs::path& file) {
    MakeForeignDatabase(file, "CREATE TABLE prefs (key TEXT, type INTEGER, value INTEGER);");
}
void MakeViewInTheWay(const fs::path& file) { MakeForeignDatabase(file, "CREATE VIEW save_values AS SELECT 1;"); }

// A database the game wrote, with enough rows to span many pages.
void MakeGameDatabase(const fs::path& file) {
    SqliteDatabase database(file.parent_path());
    SqliteSaveStore store(database);
    // One transaction around the saves only to spare 2000 syncs; the rows are the store's own.
    ASSERT_EQ(test::Exec(database.Handle(), "BEGIN"), "");
    for (int i = 0; i < 2000; ++i) store.SaveInt(i, "tower upgrade level " + std::to_string(i) + std::string(40, '.'));
    ASSERT_EQ(test::Exec(database.Handle(), "COMMIT"), "");
}

// Cut to half its length, as an interrupted copy or a full disk leaves it.
void MakeTruncated(const fs::path& file) {
    MakeGameDatabase(file);
    fs::resize_file(file, fs::file_size(file) / 2);
}

// One page inside overwritten: the file opens and reads, only the check finds it.
void MakeGarbledPage(const fs::path& file) {
    MakeGameDatabase(file);
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(2 * 4096);
    stream << std::string(4096, '\xff');
}

struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;  // the part of the warning that says what is wrong
};

const DamageCase damageCases[] = {
    {"garbage bytes", MakeGarbage, "not an SQLite database"},
    {"file shorter than the header", MakeCutHeader, "not an SQLite database"},
    {"truncated to half", MakeTruncated, "database disk image is malformed"},
    {"garbled page inside", MakeGarbledPage, "quick_check: *** in database main *** Page 3: "},
    {"a directory in its place", MakeDirectory, "not a regular file"},
    {"save table with other columns", MakeForeignColumns, "unusable tables: table save_values has no column named key"},
    {"pref key not unique", MakeKeyNotUnique, "unusable tables: "},
    {"view named like a table", MakeViewInTheWay, "unusable tables: "},
};

const std::regex asideName(R"(citadel\.db\.damaged-\d{8}T\d{6}Z(-\d+)?)");

TEST(SqliteDatabase, FreshFileIsPersistentWalAndFullySynced) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    LogCapture log;

    SqliteDatabase database(scratch.Path());

    EXPECT_TRUE(database.IsPersistent());
    EXPECT_EQ(database.FilePath(), scratch.Path() / "citadel.db");
    EXPECT_TRUE(fs::is_regular_file(database.FilePath()));
    EXPECT_TRUE(database.SetAsidePath().empty());
    EXPECT_EQ(test::QueryText(database.Handle(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(test::QueryInt(database.Handle(), "PRAGMA synchronous"), 2);  // FULL
    EXPECT_EQ(log.Text(), "");
}

// Fuzzing and tests open thousands of databases: there a commit need not wait for the disk, and the file is
// still the one the game would keep.
TEST(SqliteDatabase, SyncingOffForTestsSkipsOnlyTheSync) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());

    SqliteDatabase database(scratch.Path(), _Syncing::OffForTests);

    EXPECT_TRUE(database.IsPersistent());
    EXPECT_EQ(test::QueryText(database.Handle(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(test::QueryInt(database.Handle(), "PRAGMA synchronous"), 0);  // OFF
}

// A first start killed before its first write leaves an empty file: that is a new save, not a damaged one.
TEST(SqliteDatabase, EmptyFileIsANewSave) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    test::WriteBytes(scratch.Path() / "citadel.db", "");
    LogCapture log;
    {
        SqliteDatabase database(scratch.Path());
        EXPECT_TRUE(database.IsPersistent());
        EXPECT_TRUE(database.SetAsidePath().empty());
        SqliteSaveStore(database).SaveInt(7, "level");
    }
    EXPECT_EQ(log.Text(), "");
    SqliteDatabase reopened(scratch.Path());
    EXPECT_EQ(SqliteSaveStore(reopened).LoadInt("level"), 7);
}

// Root may read and write anything, so a permission case runs as an ordinary user when the tests run as root.
// Returns what `check` found wrong, empty when nothing.
std::string AsOrdinaryUser(const std::function<std::string()>& check) {
    if (::getuid() != 0) return check();
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string problem =
            ::setgid(65534) == 0 && ::setuid(65534) == 0 ? check() : std::string("cannot become nobody");
        (void)!::write(pipe[1], problem.data(), problem.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string problem;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, size_t(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? problem : "the check crashed";
}

struct PermissionCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    const char* why;
    int levelRead;  // what the game goes on with: the saved 3 when the file could be read
};
const PermissionCase permissionCases[] = {
    {"file the game may not read", 0000, 0777, "no permission to read and write", 0},
    {"file the game may not write", 0444, 0777, "no permission to read and write", 3},
    {"read-only data directory", 0666, 0555, "no permission to write in", 3},
};

// Progress that only looks lost must not be moved aside: the file stays, and the game plays on in memory.
TEST(SqliteDatabase, APermissionProblemLeavesTheFileAndPlaysOnInMemory) {
    for (const PermissionCase& c : permissionCases) {
        SCOPED_TRACE(c.name);
        test::ScratchDirectory scratch;
        ASSERT_FALSE(scratch.Path().empty());
        const fs::path file = scratch.Path() / "citadel.db";
        {
            SqliteDatabase first(scratch.Path());
            SqliteSaveStore(first).SaveInt(3, "level");
        }
        const std::string bytes = test::ReadBytes(file);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(scratch.Path().c_str(), c.folderMode), 0);
        const std::string problem = AsOrdinaryUser([&]() -> std::string {
            LogCapture log;
            SqliteDatabase database(scratch.Path());
            SqliteSaveStore store(database);
            if (database.IsPersistent()) return "the database is persistent";
            if (log.Text().find(c.why) == std::string::npos) return "the log says: " + log.Text();
            if (log.Text().find("damaged") != std::string::npos) return "taken for damage: " + log.Text();
            if (store.LoadInt("level") != c.levelRead) return "level " + std::to_string(store.LoadInt("level"));
            store.SaveInt(4, "level");
            if (store.LoadInt("level") != 4) return "saves do not read back";
            return "";
        });
        EXPECT_EQ(problem, "");
        ::chmod(scratch.Path().c_str(), 0700);
        ::chmod(file.c_str(), 0600);
        EXPECT_EQ(test::ReadBytes(file), bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 1)
            << "nothing beside the file";
    }
}

TEST(SqliteDatabase, DamagedFileIsSetAsideUntouchedAndReplaced) {
    for (const DamageCase& c : damageCases) {
        SCOPED_TRACE(c.name);
        test::ScratchDirectory scratch;
        ASSERT_FALSE(scratch.Path().empty());
        fs::path file = scratch.Path() / "citadel.db";
        c.make(file);
        bool regular = fs::is_regular_file(file);
        std::string before = regular ? test::ReadBytes(file) : "";

        fs::path aside;
        {
            LogCapture log;
            SqliteDatabase database(scratch.Path());
            aside = database.SetAsidePath();
            EXPECT_TRUE(database.IsPersistent());
            EXPECT_EQ(aside.parent_path(), scratch.Path());
            EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
            std::string text = log.Text();
            EXPECT_EQ(text.rfind("warning: Save database \"" + file.string() + "\" is damaged (", 0), 0u) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_NE(text.find("); moved it to \"" + aside.string() + "\" and starting a fresh one\n"),
                      std::string::npos)
                << text;
            SqliteSaveStore(database).SaveInt(7, "gold");
        }
        if (regular)
            EXPECT_EQ(test::ReadBytes(aside), before);
        else
            EXPECT_TRUE(fs::is_directory(aside));

        // The replacement is an ordinary save file from now on: it keeps what was saved and opens quietly.
        LogCapture reopenLog;
        SqliteDatabase reopened(scratch.Path());
        EXPECT_TRUE(reopened.SetAsidePath().empty());
        EXPECT_EQ(SqliteSaveStore(reopened).LoadInt("gold"), 7);
        EXPECT_EQ(reopenLog.Text(), "");
    }
}

TEST(SqliteDatabase, CompanionFilesMoveWithTheDamagedFile) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path file = scratch.Path() / "citadel.db";
    MakeGarbage(file);
    // An unapplied log must not be replayed into the fresh file, and must stay with the file it belongs to.
    test::WriteBytes(file.string() + "-wal", "old log frames");
    test::WriteBytes(file.string() + "-shm", "old shared memory");
    test::WriteBytes(file.string() + "-journal", "old rollback journal");

    LogCapture log;
    SqliteDatabase database(scratch.Path());

    ASSERT_TRUE(database.IsPersistent());
    std::string aside = database.SetAsidePath().string();
    EXPECT_EQ(test::ReadBytes(aside + "-wal"), "old log frames");
    EXPECT_EQ(test::ReadBytes(aside + "-shm"), "old shared memory");
    EXPECT_EQ(test::ReadBytes(aside + "-journal"), "old rollback journal");
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    SqliteSaveStore store(database);
    store.SaveBool(true, "tutorial done");
    EXPECT_TRUE(store.LoadBool("tutorial done"));
}

TEST(SqliteDatabase, SecondDamagedFileNeverReplacesTheFirst) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path file = scratch.Path() / "citadel.db";
    LogCapture log;

    test::WriteBytes(file, "first damaged file");
    fs::path first = SqliteDatabase(scratch.Path()).SetAsidePath();
    test::WriteBytes(file, "second damaged file");
    fs::path second = SqliteDatabase(scratch.Path()).SetAsidePath();

    EXPECT_NE(first, second);
    EXPECT_TRUE(std::regex_match(second.filename().string(), asideName)) << second;
    EXPECT_EQ(test::ReadBytes(first), "first damaged file");
    EXPECT_EQ(test::ReadBytes(second), "second damaged file");
}

TEST(SqliteDatabase, FallsBackToMemoryWhenNoFileCanBeCreated) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path notADirectory = scratch.Path() / "plain file";
    test::WriteBytes(notADirectory, "in the way");

    struct MemoryCase {
        const char* name;
        fs::path dataDir;
        const char* why;
    };
    const MemoryCase cases[] = {
        {"data directory is a file", notADirectory, "cannot be used ("},
        {"no data directory at all", fs::path(), "no data directory"},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SqliteDatabase database(c.dataDir);

        EXPECT_FALSE(database.IsPersistent());
        EXPECT_TRUE(database.FilePath().empty());
        std::string text = log.Text();
        EXPECT_EQ(text.rfind("error: Saving in memory only: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find("; nothing saved in this session will be kept"), std::string::npos) << text;
        // The game goes on: saves read back for the rest of the session.
        SqliteSaveStore store(database);
        store.SaveInt(40, "gold");
        EXPECT_EQ(store.LoadInt("gold"), 40);
        EXPECT_EQ(test::ReadBytes(notADirectory), "in the way");
    }
}

TEST(SqliteDatabase, FileLockedByAnotherProgramIsNotTakenForDamage) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path file = scratch.Path() / "citadel.db";
    {
        SqliteDatabase first(scratch.Path());
        SqliteSaveStore(first).SaveInt(3, "level");
    }
    // Exclusive locking in WAL mode keeps every other connection out, as a second game might.
    test::RawConnection other(file);
    ASSERT_EQ(test::Exec(other.Get(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"), "");

    LogCapture log;
    SqliteDatabase database(scratch.Path());

    EXPECT_FALSE(database.IsPersistent());
    EXPECT_TRUE(database.SetAsidePath().empty());
    EXPECT_NE(log.Text().find("locked"), std::string::npos) << log.Text();
    other.Close();
    SqliteDatabase later(scratch.Path());
    EXPECT_EQ(SqliteSaveStore(later).LoadInt("level"), 3);
}

}  // namespace
}  // namespace citadel
