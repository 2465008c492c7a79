/*
 * Checks the table of damage factors, looked up by armor and damage type, against hand-filled,
 * stored and broken data. The fixture adds a table component to the scene when a test first asks
 * for it, and creating it loads the stored content; tests then overwrite its lists or load another
 * file. Expectations mostly go through the static lookups, which find the scene's table
 * themselves. Swapping the content root before or after the table is made therefore decides which
 * file the first load reads.
 */
#include "battle/units/DamageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/units/DamageTableDB.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

class DamageTableTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    // A non-empty tempRoot marks that UseTableFile ran. The root is set through a static call and
    // not held by the fixture, so it has to be put back here, before the scratch member is
    // destroyed.
    void TearDown() override {
        if (!tempRoot.empty()) Content::SetRoot(savedRoot);
    }

    // The scene's table, made (and so loaded from the stored one) on first use.
    DamageTable& Table() {
        // The pointer only caches an object that lives in the scene: a test that unloads the scene
        // must reset it to nullptr before calling this again.
        if (table == nullptr) table = &GameObject::Create("DamageTable").AddComponent<DamageTable>();
        return *table;
    }

    // Two damage types against two armors: armor 1 takes half of type 0 and double of type 1.
    void FillSmallTable() {
        // Assigning replaces whatever the component loaded on creation. Positions within modifiers
        // are damage types, so armor 1 against type 0 reads armorTypeList[1].modifiers[0], which
        // is 0.5.
        Table().damageTypeList.assign(2, DamageType());
        Table().armorTypeList.assign(2, ArmorType());
        Table().armorTypeList[0].modifiers = {1, 1.25f};
        Table().armorTypeList[1].modifiers = {0.5f, 2};
    }

    // A content root holding only the given damage table file.
    void UseTableFile(const std::string& text) {
        ASSERT_FALSE(scratch.Path().empty());
        tempRoot = scratch.Path();
        std::filesystem::create_directories(tempRoot / "DB_Citadel");
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the new root is used.
        std::ofstream(tempRoot / "DB_Citadel" / "DamageTableDB.json") << text;
        savedRoot = Content::Root();
        Content::SetRoot(tempRoot);
    }

    Engine engine;
    LogCapture log;
    DamageTable* table = nullptr;
    std::filesystem::path savedRoot;
    test::ScratchDirectory scratch;  // a folder of its own, whoever else runs the tests on the machine
    std::filesystem::path tempRoot;
};

struct ModifierCase {
    const char* name;
    int armorID;
    int dmgID;
    float expected;
};

// Expected values follow from FillSmallTable. Armor -3 with type 1 reads armor 0 and gives 1.25,
// which tells clamping apart from the fallback of 1; armor 2 with type 0 gives 1, where clamping
// to the last armor would give 0.5.
const ModifierCase modifierCases[] = {
    {"first armor, first type", 0, 0, 1},
    {"inside the table", 1, 1, 2},
    {"inside the table, other type", 1, 0, 0.5f},
    {"negative armor counts as 0", -3, 1, 1.25f},
    {"negative damage type counts as 0", 1, -1, 0.5f},
    {"armor past the end", 2, 0, 1},
    {"damage type past the end", 1, 2, 1},
};

TEST_F(DamageTableTest, ModifierLooksUpTheTableAndFallsBackTo1) {
    FillSmallTable();
    for (const ModifierCase& c : modifierCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(DamageTable::GetModifier(c.armorID, c.dmgID), c.expected);
    }
}

TEST_F(DamageTableTest, NoTableOrAnEmptyOneGivesFactor1) {
    // The pass without a table has to come first, because the first Table() call adds one to the
    // scene.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "an empty table" : "no table in the scene");
        if (present) {
            Table().armorTypeList.clear();
            Table().damageTypeList.clear();
        }
        EXPECT_EQ(DamageTable::GetModifier(), 1);
        EXPECT_EQ(DamageTable::GetModifier(3, 4), 1);
        EXPECT_TRUE(DamageTable::GetAllArmorType().empty());
    }
}

// A battle that changed its table, or a scene that had one, leaves nothing behind for the next scene.
TEST_F(DamageTableTest, EachSceneStartsFromTheStoredTable) {
    // A copy, because the table's own list is overwritten below and then goes with its scene.
    const std::vector<ArmorType> stored = Table().armorTypeList;
    ASSERT_FALSE(stored.empty());
    Table().armorTypeList[0].modifiers.assign(stored[0].modifiers.size(), 9.0f);

    engine.Scenes().UnloadScene(*engine.Scenes().GetActiveScene());
    engine.Scenes().CreateScene("Next");
    EXPECT_TRUE(DamageTable::GetAllArmorType().empty()) << "the last scene's table is gone with it";
    table = nullptr;
    EXPECT_EQ(Table().armorTypeList[0].modifiers, stored[0].modifiers);
}

TEST_F(DamageTableTest, ArmorWithTooFewModifiersGivesFactor1ForTheMissingType) {
    FillSmallTable();
    // Type 1 exists in damageTypeList but lies past this armor's single modifier, so the lookup
    // must respect the length of the armor's own list too.
    Table().armorTypeList[1].modifiers = {0.5f};
    EXPECT_EQ(DamageTable::GetModifier(1, 1), 1);
}

TEST_F(DamageTableTest, InfoLookupsReturnTheEntryOrLogAndNone) {
    FillSmallTable();
    Table().armorTypeList[1].name = "Plate";
    Table().damageTypeList[1].name = "Fire";
    ASSERT_NE(DamageTable::GetArmorTypeInfo(1), nullptr);
    EXPECT_EQ(DamageTable::GetArmorTypeInfo(1)->name, "Plate");
    ASSERT_NE(DamageTable::GetDamageTypeInfo(1), nullptr);
    EXPECT_EQ(DamageTable::GetDamageTypeInfo(1)->name, "Fire");
    EXPECT_TRUE(log.Lines().empty());

    // Unlike in GetModifier, -1 is not raised to 0 here. Both ids miss once per list, hence two
    // messages of each kind.
    for (int id : {-1, 2}) {
        EXPECT_EQ(DamageTable::GetArmorTypeInfo(id), nullptr);
        EXPECT_EQ(DamageTable::GetDamageTypeInfo(id), nullptr);
    }
    EXPECT_EQ(log.Count("ArmorType requested does not exist"), 2u);
    EXPECT_EQ(log.Count("DamageType requested does not exist"), 2u);
}

TEST_F(DamageTableTest, ListsAreTheLoadedOnes) {
    FillSmallTable();
    EXPECT_EQ(&DamageTable::GetAllArmorType(), &Table().armorTypeList);
    EXPECT_EQ(DamageTable::GetAllDamageType().size(), 2u);
}

// The stored table is content: only its shape is fixed.
TEST_F(DamageTableTest, ComponentLoadsTheStoredTableWhenCreated) {
    Table();
    ASSERT_GE(DamageTable::GetAllArmorType().size(), 3u);
    ASSERT_GE(DamageTable::GetAllDamageType().size(), 3u);
    for (const ArmorType& armor : DamageTable::GetAllArmorType()) {
        SCOPED_TRACE(armor.name);
        EXPECT_FALSE(armor.name.empty());
        EXPECT_FALSE(armor.desp.empty());
        EXPECT_EQ(armor.modifiers.size(), DamageTable::GetAllDamageType().size());
    }
    // Distinct modifiers: the table actually tells armors apart.
    const std::vector<ArmorType>& armors = DamageTable::GetAllArmorType();
    EXPECT_NE(armors[0].modifiers, armors[1].modifiers);
    EXPECT_NE(armors[1].modifiers, armors[2].modifiers);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(DamageTableTest, BrokenFileIsLoggedAndLeavesEmptyLists) {
    // Filled first, so that empty lists afterwards prove a failed load clears them. This also
    // creates the table under the old root, so the explicit load below is the only one to read the
    // broken file, and the count of exactly one log line relies on that.
    FillSmallTable();
    UseTableFile(R"({ "armorTypeList": [ { "ID": 0, "modifiers": [1, "x"] } ], "damageTypeList": [ {} ] })");
    Table().LoadDatabase();
    EXPECT_TRUE(DamageTable::GetAllArmorType().empty());
    EXPECT_TRUE(DamageTable::GetAllDamageType().empty());
    EXPECT_EQ(DamageTable::GetModifier(0, 0), 1);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_NE(log.Lines()[0].find("DamageTableDB.json"), std::string::npos) << log.Text();
    EXPECT_NE(log.Lines()[0].find("modifiers"), std::string::npos) << log.Text();
}

TEST_F(DamageTableTest, MissingModifiersAreReportedPerArmor) {
    UseTableFile(R"({ "armorTypeList": [ { "ID": 0, "name": "Plate", "modifiers": [0.5] } ],
                      "damageTypeList": [ { "ID": 0 }, { "ID": 1 } ] })");
    // The table is created here after the root was swapped, so creation already read this file and
    // LoadDatabase reads it again; the log check therefore asks for the message, not for a count.
    Table().LoadDatabase();
    EXPECT_EQ(DamageTable::GetAllArmorType().size(), 1u);
    EXPECT_TRUE(log.Contains("DB_Citadel/DamageTableDB: armor type \"Plate\" lists 1 modifiers for 2 damage types"))
        << log.Text();
    EXPECT_EQ(DamageTable::GetModifier(0, 0), 0.5f);
    EXPECT_EQ(DamageTable::GetModifier(0, 1), 1);
}

}  // namespace
}  // namespace citadel
