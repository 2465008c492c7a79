/*
 * Checks that loading content returns an error text naming the file, the line and the field when a
 * value breaks a rule, and "" when it loads. The first test is driven by a table: each case is
 * written to a temporary file, read by LoadAs as the type that fits its path, and its message
 * compared as a whole. The other tests load templates and cover rules that tie two values
 * together, such as a minimum to its maximum or a unit's type to the damage table.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/core/ResourceDB.h"
#include "battle/field/Wave.h"
#include "battle/units/DamageTableDB.h"
#include "battle/units/UnitStat.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

// Values no designer can mean are refused where they stand, before a battle pays, charges or draws them.
struct RuleCase {
    const char* name;
    // Decides in LoadAs which type the text is read as, and begins the path in the expected
    // message.
    const char* file;
    const char* text;
    const char* error;
};
const RuleCase ruleCases[] = {
    {"negative cost", "DB/Stat", "{\"cost\": [10,\n -5]}",
     "content/DB/Stat.json:2: cost[1]: -5 is out of range [0, inf]"},
    {"negative yield", "DB/Stat", "{\"rscGain\": [-1]}",
     "content/DB/Stat.json:1: rscGain[0]: -1 is out of range [0, inf]"},
    {"negative wave reward", "DB/Wave", "{\"rscGainList\": [-3]}",
     "content/DB/Wave.json:1: rscGainList[0]: -3 is out of range [0, inf]"},
    {"negative wave life", "DB/Wave", "{\"lifeGain\": -1}",
     "content/DB/Wave.json:1: lifeGain: -1 is out of range [0, inf]"},
    {"repeated resource ID", "DB/Resources",
     "{\"rscList\":\n [{\"ID\": 0, \"name\": \"Gold\"}, {\"ID\": 1}, {\"ID\": 0, \"name\": \"Gems\"}]}",
     "content/DB/Resources.json:2: rscList: entries 0 and 2 share the ID 0"},
    {"repeated damage type ID", "DB/Table", "{\"damageTypeList\": [{\"ID\": 4}, {\"ID\": 4}]}",
     "content/DB/Table.json:1: damageTypeList: entries 0 and 1 share the ID 4"},
    {"repeated armor type ID", "DB/Table", "{\"armorTypeList\": [{\"ID\": 1}, {\"ID\": 1}]}",
     "content/DB/Table.json:1: armorTypeList: entries 0 and 1 share the ID 1"},
};

std::string LoadAs(const RuleCase& c) {
    const std::string file = c.file;
    if (file == "DB/Stat") {
        UnitStat stat;
        return Content::LoadRecord(file, stat);
    }
    if (file == "DB/Wave") {
        Wave wave;
        return Content::LoadRecord(file, wave);
    }
    if (file == "DB/Resources") {
        ResourceDB resources;
        return Content::LoadRecord(file, resources);
    }
    // Damage and armor cases share this type, as one table holds both lists. A path without a
    // branch above would end up here too.
    DamageTableDB table;
    return Content::LoadRecord(file, table);
}

TEST(ContentRulesTest, ValuesNoDesignerCanMeanAreRefusedNamingTheField) {
    TempContent content;
    for (const RuleCase& c : ruleCases) {
        SCOPED_TRACE(c.name);
        content.Write(std::string(c.file) + ".json", c.text);
        EXPECT_EQ(LoadAs(c), c.error);
    }
}

// The first level, 1 to 2, is valid. The second gives only damageMin, so its 500 is held against
// the damageMax it has by default; levels are counted from 0, hence "level 1".
TEST(ContentRulesTest, ADamageRollMustNotBeUpsideDown) {
    TempContent content;
    content.Write("prefabs/Tower.json", R"({"name": "Tower", "components": [{"type": "Unit",
        "stats": [{"damageMin": 1, "damageMax": 2}, {"damageMin": 500}]}]})");
    GameObject* tower = nullptr;
    EXPECT_EQ(Content::LoadTemplate("Tower", tower),
              "content/prefabs/Tower.json:2: components[0].stats: level 1 has a damageMin above its damageMax");
}

// A unit's damage and armor types are places in the damage table; one beyond it would be dealt with the factor 1
// and shown as no type at all.
TEST(ContentRulesTest, AUnitNamesOnlyTypesOfTheDamageTable) {
    TempContent content;
    // Three damage types and two armor types make 2 and 1 the last valid places. "Known" uses
    // exactly these, and the damage type 3 is the first one beyond.
    content.Write("DB_Citadel/DamageTableDB.json", R"({"armorTypeList": [{"ID": 0}, {"ID": 1}],
        "damageTypeList": [{"ID": 0}, {"ID": 1}, {"ID": 2}]})");
    const struct {
        const char* name;  // of the template, which is loaded once per name
        // Pasted into the component as it stands; a type left out keeps its default, which has to
        // pass as well.
        const char* fields;
        const char* error;
    } cases[] = {
        {"Known", R"("damageType": 2, "armorType": 1)", ""},
        {"DamageBeyond", R"("damageType": 3)",
         "content/prefabs/DamageBeyond.json:2: components[0].damageType: 3 is not a damage type of "
         "DB_Citadel/DamageTableDB, which lists 3"},
        {"ArmorBeyond", R"("armorType": 7)",
         "content/prefabs/ArmorBeyond.json:2: components[0].armorType: 7 is not an armor type of "
         "DB_Citadel/DamageTableDB, which lists 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.Write(std::string("prefabs/") + c.name + ".json",
                      std::string("{\"name\": \"Unit\",\n \"components\": [{\"type\": \"Unit\", ") + c.fields + "}]}");
        GameObject* unit = nullptr;
        EXPECT_EQ(Content::LoadTemplate(c.name, unit), c.error);
    }
}

// The first pair, 5 to 6, is in order and the second, 1 to 0, is not: one bad entry is enough for
// a refusal.
TEST(ContentRulesTest, ACreepRewardRangeMustNotBeUpsideDown) {
    TempContent content;
    content.Write("prefabs/Creep.json", R"({"name": "Creep", "components": [{"type": "UnitCreep",
        "valueRscMin": [5, 1], "valueRscMax": [6, 0]}]})");
    GameObject* creep = nullptr;
    EXPECT_EQ(Content::LoadTemplate("Creep", creep),
              "content/prefabs/Creep.json:2: components[0].valueRscMax: has an entry below the one of valueRscMin");
    // Here the maximum list is shorter. The second minimum has no partner to be compared with, so
    // the template loads.
    content.Write("prefabs/Fine.json", R"({"name": "Fine", "components": [{"type": "UnitCreep",
        "valueRscMin": [5, 1], "valueRscMax": [5]}]})");
    EXPECT_EQ(Content::LoadTemplate("Fine", creep), "");
}

}  // namespace
}  // namespace citadel
