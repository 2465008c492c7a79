// Ids and references that point from one content file into another must name something there: the file is refused
// at load, naming the place and the id, instead of the battle quietly dropping what names nothing.
#include <gtest/gtest.h>

#include <string>

#include "battle/abilities/PerkDB.h"
#include "battle/field/CreepDB.h"
#include "battle/field/TowerDB.h"
#include "platform/LevelList.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

// A small game to point into: the tower 4, the ability 0, the perks 0 and 1, a creep, a tree and two scenes.
void WriteSmallGame(const TempContent& content) {
    // Lists of tower ids point at the prefabID, here 4, while the name Gun serves only the
    // "prefab:" references.
    content.Write("prefabs/Gun.json", R"({"name": "Gun", "components": [{"type": "UnitTower", "prefabID": 4}]})");
    content.Write("prefabs/Runner.json", R"({"name": "Runner", "components": [{"type": "UnitCreep"}]})");
    content.Write("prefabs/Pine.json", R"({"name": "Pine"})");
    // The tower list holds templates rather than numbers, so the id 4 exists only through the
    // UnitTower that Gun carries. A list of [4, 9] therefore passes its first entry and is refused
    // at the second.
    content.Write("DB_Citadel/TowerDB.json", R"({"towerList": ["prefab:Gun"]})");
    // With 0 as the one ability, the cases' ids 1, 2 and 3 name nothing.
    content.Write("DB_Citadel/AbilityDB.json", R"({"abilityList": [{"ID": 0, "name": "Bomb"}]})");
    // The perk ids 0 and 1 are what a level's PerkManager may leave out; [1, 6] fails at its
    // second entry.
    content.Write("DB_Citadel/PerkDB.json", R"({"perkList": [{"ID": 0}, {"ID": 1}]})");
    // A level list names scenes by their file, so an empty scene is enough for "Start" and "Menu"
    // to count as existing.
    content.Write("scenes/Start.json", R"({"objects": []})");
    content.Write("scenes/Menu.json", R"({"objects": []})");
}

// `file` tells how the text is read: a perk list, a level list, a scene or a template (one name per case, as
// templates load once per name).
struct ReferenceCase {
    // Shown by SCOPED_TRACE when the case fails, since all cases run inside one test.
    const char* name;
    // A path below the content folder without ".json". Load picks the reader by this exact text,
    // so a case with a new path also needs a branch there.
    const char* file;
    // Owns its text because ManagerScene builds some of them at run time; a plain pointer into
    // such a temporary would dangle.
    std::string text;
    // Compared as a whole, so the line number, the path to the field and the wording all count.
    const char* error;  // "" when the file loads
};

std::string ManagerScene(const char* components) {
    return std::string(R"({"objects": [{"name": "Manager", "components": [)") + components + "]}]}";
}

const ReferenceCase referenceCases[] = {
    {"perk unlocking a tower", "DB_Citadel/Perks",
     "{\"perkList\": [{\"ID\": 0, \"type\": \"NewTower\",\n \"itemIDList\": [4, 9]}]}",
     "content/DB_Citadel/Perks.json:2: perkList[0].itemIDList[1]: 9 is not the id of a tower in DB_Citadel/TowerDB"},
    {"perk improving towers", "DB_Citadel/Perks",
     "{\"perkList\": [{\"ID\": 0, \"type\": \"TowerSpecific\", \"itemIDList\":\n [7]}]}",
     "content/DB_Citadel/Perks.json:2: perkList[0].itemIDList[0]: 7 is not the id of a tower in DB_Citadel/TowerDB"},
    {"perk unlocking an ability", "DB_Citadel/Perks",
     R"({"perkList": [{"ID": 0, "type": "NewAbility", "itemIDList": [3]}]})",
     "content/DB_Citadel/Perks.json:1: perkList[0].itemIDList[0]: 3 is not the id of an ability in "
     "DB_Citadel/AbilityDB"},
    {"perk improving an ability", "DB_Citadel/Perks",
     R"({"perkList": [{"ID": 0, "type": "AbilitySpecific", "itemIDList": [0, 1]}]})",
     "content/DB_Citadel/Perks.json:1: perkList[0].itemIDList[1]: 1 is not the id of an ability in "
     "DB_Citadel/AbilityDB"},
    {"perk requiring a perk of no list", "DB_Citadel/Perks",
     "{\"perkList\": [{\"ID\": 0},\n {\"ID\": 1, \"prereq\": [0, 5]}]}",
     "content/DB_Citadel/Perks.json:2: perkList[1]: prereq names 5, which is not the ID of a perk in the list"},
    {"perks naming what exists", "DB_Citadel/Perks",
     R"({"perkList": [{"ID": 0, "type": "NewTower", "itemIDList": [4]}, {"ID": 1, "prereq": [0],
         "type": "NewAbility", "itemIDList": [0]}, {"ID": 2, "type": "GainRsc", "itemIDList": [99]}]})",
     ""},
    {"level leaving out a tower", "scenes/Level",
     ManagerScene("{\"type\": \"BuildManager\",\n \"unavailableTowerIDList\": [4, 5]}"),
     "content/scenes/Level.json:2: objects[0].components[0].unavailableTowerIDList[1]: 5 is not the id of a tower in "
     "DB_Citadel/TowerDB"},
    {"level leaving out an ability", "scenes/Level",
     ManagerScene(R"({"type": "AbilityManager", "unavailableIDList": [2]})"),
     "content/scenes/Level.json:1: objects[0].components[0].unavailableIDList[0]: 2 is not the id of an ability in "
     "DB_Citadel/AbilityDB"},
    {"level leaving out a perk", "scenes/Level",
     ManagerScene(R"({"type": "PerkManager", "unavailableIDList": [1, 6]})"),
     "content/scenes/Level.json:1: objects[0].components[0].unavailableIDList[1]: 6 is not the id of a perk in "
     "DB_Citadel/PerkDB"},
    {"wave spawning a tree", "scenes/Level",
     ManagerScene(
         R"({"type": "SpawnManager", "waveList": [{"subWaveList": [{"unit": "prefab:Runner"}, {"unit": "prefab:Pine"}]}]})"),
     "content/scenes/Level.json:1: objects[0].components[0].waveList[0].subWaveList[1].unit: \"prefab:Pine\" is not a "
     "creep (a template with a UnitCreep); it carries no components"},
    {"wave spawning a tower", "scenes/Level",
     ManagerScene(R"({"type": "SpawnManager", "waveList": [{"subWaveList": [{"unit": "prefab:Gun"}]}]})"),
     "content/scenes/Level.json:1: objects[0].components[0].waveList[0].subWaveList[0].unit: \"prefab:Gun\" is not a "
     "creep (a template with a UnitCreep); it carries UnitTower"},
    {"generated waves of a tree", "scenes/Level",
     ManagerScene(R"({"type": "SpawnManager", "waveGenerator": {"unitSettingList": [{"unit": "prefab:Pine"}]}})"),
     "content/scenes/Level.json:1: objects[0].components[0].waveGenerator.unitSettingList[0].unit: \"prefab:Pine\" is "
     "not a creep (a template with a UnitCreep); it carries no components"},
    {"tower database holding a creep", "DB_Citadel/Towers", "{\"towerList\": [\"prefab:Gun\",\n \"prefab:Runner\"]}",
     "content/DB_Citadel/Towers.json:2: towerList[1]: \"prefab:Runner\" is not a tower (a template with a UnitTower); "
     "it "
     "carries UnitCreep"},
    {"creep database holding a tree", "DB_Citadel/Creeps", "{\"creepList\": [\"prefab:Runner\",\n \"prefab:Pine\"]}",
     "content/DB_Citadel/Creeps.json:2: creepList[1]: \"prefab:Pine\" is not a creep (a template with a UnitCreep); it "
     "carries no components"},
    {"databases holding what they list", "DB_Citadel/Creeps", R"({"creepList": ["prefab:Runner"]})", ""},
    {"platform leaving out a tower", "prefabs/Platform",
     "{\"name\": \"Platform\", \"components\": [{\"type\": \"PlatformTD\",\n \"unavailableTowerIDList\": [8]}]}",
     "content/prefabs/Platform.json:2: components[0].unavailableTowerIDList[0]: 8 is not the id of a tower in "
     "DB_Citadel/TowerDB"},
    {"level list naming no scene", "DB_Citadel/Levels",
     "{\"levels\": [{\"name\": \"Start\"},\n {\"name\": \"Level 9\"}]}",
     "content/DB_Citadel/Levels.json:2: levels[1]: \"Level 9\" is not a scene (no file scenes/Level 9.json)"},
    {"level unlocked by no level", "DB_Citadel/Levels",
     "{\"levels\": [{\"name\": \"Start\"},\n {\"name\": \"Menu\", \"unlockedBy\": \"Tutorial\"}]}",
     "content/DB_Citadel/Levels.json:2: levels[1]: unlockedBy names \"Tutorial\", which is not in the list"},
    {"level list naming what exists", "DB_Citadel/Levels",
     R"({"levels": [{"name": "Start"}, {"name": "Menu", "unlockedBy": "Start"}]})", ""},
};

// Reads the file a case has just written and returns the loader's error text, or "" when it loads.
// The record or scene filled on the way is a local that is dropped, as only the text matters here.
std::string Load(const ReferenceCase& c) {
    const std::string file = c.file;
    // The case files are called Perks, Towers and Creeps, not PerkDB and TowerDB, so writing them
    // leaves the small game's own databases in place for the references to be checked against.
    if (file == "DB_Citadel/Perks") {
        PerkDB perks;
        return Content::LoadRecord(file, perks);
    }
    if (file == "DB_Citadel/Levels") {
        LevelList levels;
        return Content::LoadRecord(file, levels);
    }
    if (file == "DB_Citadel/Towers") {
        TowerDB towers;
        return Content::LoadRecord(file, towers);
    }
    if (file == "DB_Citadel/Creeps") {
        CreepDB creeps;
        return Content::LoadRecord(file, creeps);
    }
    // The scene goes by its bare name here, while the case's path carries the folder.
    if (file == "scenes/Level") {
        Scene scene("Level");
        return Content::LoadScene("Level", scene);
    }
    // What remains is a template. The part after the first slash is its name, so
    // "prefabs/Platform" is loaded as "Platform".
    GameObject* loaded = nullptr;
    return Content::LoadTemplate(file.substr(file.find('/') + 1), loaded);
}

// Runs every case against the same small game. A case that fails does not stop the ones after it,
// because the comparison is an EXPECT.
TEST(ContentReferencesTest, AnIdNamingNothingInTheFileItPointsIntoIsRefusedWithItsPlace) {
    Engine engine;
    TempContent content;
    // Written once, before the loop: the cases write only files of other names, so what they refer
    // to stays the same from first to last.
    WriteSmallGame(content);
    for (const ReferenceCase& c : referenceCases) {
        SCOPED_TRACE(c.name);
        // Cases of one kind overwrite the same file in turn, so it has to be written right before
        // its own load.
        content.Write(std::string(c.file) + ".json", c.text);
        EXPECT_EQ(Load(c), c.error);
    }
}

}  // namespace
}  // namespace citadel
