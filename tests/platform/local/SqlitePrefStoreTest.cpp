#include "platform/local/SqlitePrefStore.h"

#include <memory>

#include <gtest/gtest.h>

#include "../ScratchDirectory.h"
#include "SqliteTestFiles.h"
#include "platform/engine/LogCapture.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel {
namespace {

namespace fs = std::filesystem;

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        Reopen();
    }
    void Reopen() {
        prefs.reset();
        saves.reset();
        database.reset();
        database = std::make_unique<SqliteDatabase>(scratch.Path());
        ASSERT_TRUE(database->IsPersistent());
        saves = std::make_unique<SqliteSaveStore>(*database);
        prefs = std::make_unique<SqlitePrefStore>(*database);
    }
    fs::path File() const { return scratch.Path() / "citadel.db"; }

    test::ScratchDirectory scratch;
    std::unique_ptr<SqliteDatabase> database;
    std::unique_ptr<SqliteSaveStore> saves;
    std::unique_ptr<SqlitePrefStore> prefs;
};

TEST_F(SqlitePrefStoreTest, DefaultOnlyWhenAbsent) {
    EXPECT_FALSE(prefs->HasKey("volume"));
    EXPECT_EQ(prefs->GetInt("volume", 80), 80);

    prefs->SetInt("volume", 0);  // a stored 0 is a value, not "absent"
    EXPECT_EQ(prefs->GetInt("volume", 80), 0);
    Reopen();
    EXPECT_TRUE(prefs->HasKey("volume"));
    EXPECT_EQ(prefs->GetInt("volume", 80), 0);
    EXPECT_FALSE(prefs->HasKey("Volume"));
}

TEST_F(SqlitePrefStoreTest, DeletedKeyGivesTheDefaultAfterAReopen) {
    prefs->SetInt("language", 3);
    prefs->SetInt("music", 1);
    prefs->DeleteKey("language");
    prefs->DeleteKey("never set");  // nothing to do, nothing to fail

    EXPECT_FALSE(prefs->HasKey("language"));
    EXPECT_EQ(prefs->GetInt("language", -1), -1);
    Reopen();
    EXPECT_FALSE(prefs->HasKey("language"));
    EXPECT_EQ(prefs->GetInt("language", -1), -1);
    EXPECT_EQ(prefs->GetInt("music", -1), 1);

    prefs->SetInt("language", 4);  // set again after a delete
    Reopen();
    EXPECT_EQ(prefs->GetInt("language", -1), 4);
}

TEST_F(SqlitePrefStoreTest, PrefsAndSavesAreSeparateTables) {
    saves->SaveInt(10, "shared name");
    prefs->SetInt("shared name", 20);
    prefs->DeleteKey("shared name");
    Reopen();
    EXPECT_EQ(saves->LoadInt("shared name"), 10);
    EXPECT_EQ(prefs->GetInt("shared name", -1), -1);
}

TEST_F(SqlitePrefStoreTest, KeysWithSqlTextAreStoredLiterally) {
    prefs->SetInt("a'; DELETE FROM prefs; --", 1);
    prefs->SetInt("b", 2);
    prefs->DeleteKey("b' OR '1'='1");
    Reopen();
    EXPECT_EQ(prefs->GetInt("a'; DELETE FROM prefs; --", 0), 1);
    EXPECT_EQ(prefs->GetInt("b", 0), 2);
}

TEST_F(SqlitePrefStoreTest, DeleteRefusedByALockedFileLandsLater) {
    prefs->SetInt("quality", 2);
    test::RawConnection other(File());
    ASSERT_EQ(test::Exec(other.Get(), "BEGIN IMMEDIATE"), "");
    LogCapture log;

    prefs->DeleteKey("quality");
    EXPECT_FALSE(prefs->HasKey("quality"));
    EXPECT_NE(log.Text().find("error: Could not save \"quality\" in table prefs"), std::string::npos) << log.Text();

    ASSERT_EQ(test::Exec(other.Get(), "COMMIT"), "");
    prefs->SetInt("fps", 60);
    Reopen();
    EXPECT_FALSE(prefs->HasKey("quality"));
    EXPECT_EQ(prefs->GetInt("fps", 0), 60);
}

}  // namespace
}  // namespace citadel
