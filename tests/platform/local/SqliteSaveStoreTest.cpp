#include "platform/local/SqliteSaveStore.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../ScratchDirectory.h"
#include "SqliteTestFiles.h"
#include "platform/engine/LogCapture.h"
#include "platform/local/SqliteDatabase.h"

namespace citadel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A game session on a scratch directory; Reopen() ends it and starts the next one on the same file.
class SqliteSaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        Reopen();
    }
    void Reopen() {
        store.reset();
        database.reset();
        database = std::make_unique<SqliteDatabase>(scratch.Path());
        ASSERT_TRUE(database->IsPersistent());
        store = std::make_unique<SqliteSaveStore>(*database);
    }
    fs::path File() const { return scratch.Path() / "citadel.db"; }

    test::ScratchDirectory scratch;
    std::unique_ptr<SqliteDatabase> database;
    std::unique_ptr<SqliteSaveStore> store;
};

TEST_F(SqliteSaveStoreTest, ValuesSurviveAReopen) {
    store->SaveInt(INT_MAX, "max");
    store->SaveInt(INT_MIN, "min");
    store->SaveInt(-1, "negative");
    store->SaveInt(5, "overwritten");
    store->SaveInt(9, "overwritten");
    store->SaveBool(true, "yes");
    store->SaveBool(false, "no");

    Reopen();

    EXPECT_EQ(store->LoadInt("max"), INT_MAX);
    EXPECT_EQ(store->LoadInt("min"), INT_MIN);
    EXPECT_EQ(store->LoadInt("negative"), -1);
    EXPECT_EQ(store->LoadInt("overwritten"), 9);
    EXPECT_TRUE(store->LoadBool("yes"));
    EXPECT_FALSE(store->LoadBool("no"));
    EXPECT_TRUE(store->HasKey("no"));  // a saved false is still a saved key
}

TEST_F(SqliteSaveStoreTest, MissingKeyLoadsZeroAndFalseAndIsNotCreated) {
    EXPECT_FALSE(store->HasKey("never saved"));
    EXPECT_EQ(store->LoadInt("never saved"), 0);
    EXPECT_FALSE(store->LoadBool("never saved"));
    EXPECT_FALSE(store->HasKey("never saved"));
    Reopen();
    EXPECT_FALSE(store->HasKey("never saved"));
}

TEST_F(SqliteSaveStoreTest, KeysAreCaseSensitive) {
    store->SaveInt(1, "Level");
    store->SaveInt(2, "level");
    Reopen();
    EXPECT_EQ(store->LoadInt("Level"), 1);
    EXPECT_EQ(store->LoadInt("level"), 2);
    EXPECT_FALSE(store->HasKey("LEVEL"));
}

struct CrossTypeCase {
    const char* name;
    bool savedAsBool;
    int saved;  // for a bool: 0 or 1
    int loadedInt;
    bool loadedBool;
};

const CrossTypeCase crossTypeCases[] = {
    {"true reads as 1", true, 1, 1, true},
    {"false reads as 0", true, 0, 0, false},
    {"int 1 reads as true", false, 1, 1, true},
    {"int 0 reads as false", false, 0, 0, false},
    {"any other int reads as true", false, -7, -7, true},
};

TEST_F(SqliteSaveStoreTest, BoolAndIntReadAsEachOther) {
    for (const CrossTypeCase& c : crossTypeCases) {
        SCOPED_TRACE(c.name);
        if (c.savedAsBool)
            store->SaveBool(c.saved != 0, c.name);
        else
            store->SaveInt(c.saved, c.name);
    }
    Reopen();
    for (const CrossTypeCase& c : crossTypeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store->LoadInt(c.name), c.loadedInt);
        EXPECT_EQ(store->LoadBool(c.name), c.loadedBool);
    }
    // The row says what the writer meant, for anyone reading the file without the game.
    test::RawConnection raw(File());
    EXPECT_EQ(test::QueryInt(raw.Get(), "SELECT type FROM save_values WHERE key = 'true reads as 1'"), 1);
    EXPECT_EQ(test::QueryInt(raw.Get(), "SELECT type FROM save_values WHERE key = 'int 1 reads as true'"), 0);
}

TEST_F(SqliteSaveStoreTest, KeysAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "it's",
        "\"double\" quoted",
        "'); DROP TABLE save_values; --",
        "x' OR '1'='1",
        "?1",
        "%s %d {} {0}",
        "",
        " padded ",
        "line\nbreak",
        "nul\0inside"s,
        "nul",
        "schlüssel ключ 鍵",
        std::string(5000, 'k'),
    };
    for (size_t i = 0; i < keys.size(); ++i) store->SaveInt(static_cast<int>(i) + 100, keys[i]);

    Reopen();

    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(store->LoadInt(keys[i]), static_cast<int>(i) + 100);
    }
    test::RawConnection raw(File());
    EXPECT_EQ(test::QueryInt(raw.Get(), "SELECT count(*) FROM save_values"), static_cast<long long>(keys.size()));
    EXPECT_EQ(test::QueryInt(raw.Get(), "SELECT value FROM save_values WHERE key = 'it''s'"), 100);
}

TEST_F(SqliteSaveStoreTest, ValueOutsideIntRangeInTheFileIsClampedWithAWarning) {
    store.reset();
    database.reset();
    {
        test::RawConnection raw(File());
        ASSERT_EQ(
            test::Exec(raw.Get(), "INSERT INTO save_values VALUES ('huge', 0, 9000000000), ('tiny', 0, -9000000000)"),
            "");
    }
    LogCapture log;
    Reopen();
    EXPECT_EQ(store->LoadInt("huge"), INT_MAX);
    EXPECT_EQ(store->LoadInt("tiny"), INT_MIN);
    EXPECT_NE(log.Text().find("warning: Saved value 9000000000 of \"huge\" in table save_values does not fit an int"),
              std::string::npos)
        << log.Text();
}

// What the disk refuses stays readable for the session and reaches the file once the disk takes writes again.
TEST_F(SqliteSaveStoreTest, LockedFileKeepsSavesInMemoryAndWritesThemLater) {
    test::RawConnection other(File());
    ASSERT_EQ(test::Exec(other.Get(), "BEGIN IMMEDIATE"), "");  // holds the one write lock WAL allows
    LogCapture log;

    store->SaveInt(50, "gold");
    store->SaveBool(true, "boss beaten");

    EXPECT_EQ(store->LoadInt("gold"), 50);
    EXPECT_TRUE(store->LoadBool("boss beaten"));
    std::string text = log.Text();
    EXPECT_EQ(text.rfind("error: Could not save \"gold\" in table save_values of \"" + File().string() +
                             "\" (database is locked); keeping it in memory and retrying on the next save\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("error:", 1), std::string::npos) << "one line per run of failures: " << text;

    ASSERT_EQ(test::Exec(other.Get(), "COMMIT"), "");
    // Game code re-saves unchanged values; for a value only in memory that must still reach the file.
    store->SaveInt(50, "gold");
    EXPECT_NE(log.Text().find("info: Saves reach table save_values of"), std::string::npos) << log.Text();
    EXPECT_EQ(test::QueryInt(other.Get(), "SELECT value FROM save_values WHERE key = 'gold'"), 50);
    EXPECT_EQ(test::QueryInt(other.Get(), "SELECT value FROM save_values WHERE key = 'boss beaten'"), 1);

    other.Close();
    Reopen();
    EXPECT_EQ(store->LoadInt("gold"), 50);
    EXPECT_TRUE(store->LoadBool("boss beaten"));
}

TEST_F(SqliteSaveStoreTest, FullDiskKeepsSavesInMemoryAndClosingWritesThem) {
    // The file may not grow past its present pages: a new key that needs pages hits SQLITE_FULL.
    long long pages = test::QueryInt(database->Handle(), "PRAGMA page_count");
    ASSERT_GT(pages, 0);
    ASSERT_EQ(test::Exec(database->Handle(), "PRAGMA max_page_count = " + std::to_string(pages)), "");
    LogCapture log;
    const std::string bigKey(20000, 'g');

    store->SaveInt(77, bigKey);

    EXPECT_EQ(store->LoadInt(bigKey), 77);
    EXPECT_NE(log.Text().find("error: Could not save"), std::string::npos) << log.Text();
    // Room again, but no further save: the store's end is the last chance to write.
    ASSERT_EQ(test::Exec(database->Handle(), "PRAGMA max_page_count = 1000000"), "");
    Reopen();
    EXPECT_EQ(store->LoadInt(bigKey), 77);
}

// A group of keys reaches the file whole or not at all, and the store says why while it cannot write.
TEST_F(SqliteSaveStoreTest, AGroupIsWrittenWholeOrNotAtAll) {
    test::RawConnection other(File());
    ASSERT_EQ(test::Exec(other.Get(), "BEGIN IMMEDIATE"), "");
    LogCapture log;
    {
        const SaveStore::Group group(store.get());
        store->SaveInt(96, "Gear");
        store->SaveInt(96, "AchivementGear");
        EXPECT_EQ(store->SaveProblem(), "") << "nothing is written before the group ends";
    }
    EXPECT_EQ(store->SaveProblem(), "database is locked");
    EXPECT_EQ(store->LoadInt("Gear"), 96);
    ASSERT_EQ(test::Exec(other.Get(), "COMMIT"), "");
    EXPECT_EQ(test::QueryInt(other.Get(), "SELECT count(*) FROM save_values"), 0);

    store->SaveInt(1, "Rate");
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_EQ(test::QueryInt(other.Get(), "SELECT count(*) FROM save_values"), 3);
}

TEST_F(SqliteSaveStoreTest, CurrentStoreDetachesWhenDestroyed) {
    SaveStore::SetCurrent(store.get());
    EXPECT_EQ(SaveStore::Current(), store.get());

    store.reset();

    EXPECT_EQ(SaveStore::Current(), nullptr);
}

}  // namespace
}  // namespace citadel
