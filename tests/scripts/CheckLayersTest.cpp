/*
 * Runs the check-layers shell script and judges it by its exit code and its output. A table of
 * one-file source trees covers the layering rules: each entry is written into its own scratch
 * directory, the script is pointed at that directory, and a zero exit code must agree with the
 * entry's verdict. A second test pins down how a breach is worded, and the last one runs the
 * script with no directory argument and expects it to pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CitadelProcess.h"
#include "platform/ScratchDirectory.h"

namespace citadel::test {
namespace {

// The macro has to expand to a string literal; wrapping it in a std::string turns the + into
// concatenation.
const std::string kCheckLayers = std::string(CITADEL_SOURCE_DIR) + "/scripts/check-layers";

// A one-file source tree: `file` (relative to the root) holding `line`.
ProcessResult CheckTree(const ScratchDirectory& root, const std::string& file, const std::string& line) {
    const std::filesystem::path path = root.Path() / file;
    // An ofstream does not create folders, so the layer's folder has to exist before the file is
    // opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#pragma once\n" << line << "\n";
    return RunShell("bash '" + kCheckLayers + "' '" + root.Path().string() + "'");
}

struct LayerCase {
    const char* name;
    const char* file;
    const char* include;
    // True when the script has to exit with 0 for this tree.
    bool allowed;
};

// The verdict depends on direction and sometimes on the single file, not just on the folder:
// BuildManager.h is accepted from GameControl.cpp but refused from GameControl.h and Citadel.cpp.
// Exceptions therefore sit next to a refused neighbour, so that a rule made too wide shows up
// here.
const LayerCase layerCases[] = {
    {"the engine uses itself", "platform/engine/A.h", "#include \"platform/engine/B.h\"", true},
    {"the engine reaches into the battle", "platform/engine/A.h", "#include \"battle/core/GameControl.h\"", false},
    {"a local service reaches into the interface", "platform/local/A.cpp", "#include \"ui/battle/UIHUD.h\"", false},
    {"the engine opens a window", "platform/engine/A.cpp", "#include <SDL2/SDL.h>", false},
    {"the battle loads GL functions", "battle/units/A.cpp", "#include <epoxy/gl.h>", false},
    {"the battle asks the interface", "battle/core/A.cpp", "#include \"ui/battle/UIMainControl.h\"", false},
    {"the battle uses the front end", "battle/field/A.cpp", "#include \"app/Renderer.h\"", false},
    {"the unit model knows a tower", "battle/units/A.cpp", "#include \"battle/field/UnitTower.h\"", false},
    {"a tower uses the unit model", "battle/field/A.cpp", "#include \"battle/units/Unit.h\"", true},
    {"the unit model asks the perks", "battle/units/A.cpp", "#include \"battle/abilities/PerkManager.h\"", true},
    {"the unit model uses an ability", "battle/units/A.cpp", "#include \"battle/abilities/Ability.h\"", false},
    {"a creep's kill gains energy", "battle/field/A.cpp", "#include \"battle/abilities/AbilityManager.h\"", true},
    {"the field reads a perk record", "battle/field/A.cpp", "#include \"battle/abilities/Perk.h\"", false},
    {"a perk unlocks a tower", "battle/abilities/A.cpp", "#include \"battle/field/BuildManager.h\"", true},
    {"the core knows a tower", "battle/core/A.cpp", "#include \"battle/field/UnitTower.h\"", false},
    {"the core knows the unit model", "battle/core/A.h", "#include \"battle/units/Unit.h\"", false},
    {"the resources ask the perks", "battle/core/A.cpp", "#include \"battle/abilities/PerkManager.h\"", true},
    {"the start-up wakes the build manager", "battle/core/GameControl.cpp", "#include \"battle/field/BuildManager.h\"",
     true},
    {"the controller's header stays in the core", "battle/core/GameControl.h",
     "#include \"battle/field/BuildManager.h\"", false},
    {"the hub reads the tower database", "battle/core/Citadel.cpp", "#include \"battle/field/TowerDB.h\"", true},
    {"the hub knows no build manager", "battle/core/Citadel.cpp", "#include \"battle/field/BuildManager.h\"", false},
    {"the interface uses the battle", "ui/battle/A.cpp", "#include \"battle/field/UnitTower.h\"", true},
    {"an effect returns to the object pool", "effects/A.cpp", "#include \"battle/core/ObjectPoolManager.h\"", true},
    {"an effect knows a tower", "effects/A.cpp", "#include \"battle/field/UnitTower.h\"", false},
    {"an effect asks the hub", "effects/A.cpp", "#include \"battle/core/Citadel.h\"", false},
    {"the front end talks to SDL", "app/A.cpp", "#include <SDL2/SDL.h>", true},
    {"a standard header anywhere", "platform/A.h", "#include <vector>", true},
    {"a folder with no layer", "tools/A.cpp", "#include <vector>", false},
};

TEST(CheckLayers, NamesEveryIncludeThatCrossesALayerTheWrongWay) {
    for (const LayerCase& c : layerCases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so a refused file from one case cannot fail the next.
        ScratchDirectory root;
        ASSERT_FALSE(root.Path().empty());
        const ProcessResult result = CheckTree(root, c.file, c.include);
        EXPECT_EQ(result.exitCode == 0, c.allowed) << result.output;
        if (!c.allowed) {
            // A non-zero exit code alone could also mean that the script did not run at all;
            // naming the file shows that it was the check that refused it.
            EXPECT_NE(result.output.find(c.file), std::string::npos) << result.output;
        }
    }
}

TEST(CheckLayers, ABreachNamesTheLineAndTheInclude) {
    ScratchDirectory root;
    // With an empty root the file would be written relative to the working directory.
    ASSERT_FALSE(root.Path().empty());
    const ProcessResult result = CheckTree(root, "battle/core/A.cpp", "#include \"ui/battle/UIHUD.h\"");
    EXPECT_NE(result.output.find("battle/core/A.cpp:2: includes \"ui/battle/UIHUD.h\""), std::string::npos)
        << result.output;
}

TEST(CheckLayers, TheGameKeepsToItsLayers) {
    const ProcessResult result = RunShell("bash '" + kCheckLayers + "'");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
}  // namespace citadel::test
