/*
 * Checks that showing a problem leaves one scene with one text holding the message, and that long
 * lines are wrapped at spaces.
 */
#include <gtest/gtest.h>

#include "app/ProblemScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

namespace citadel {
namespace {

TEST(ProblemScreenTest, TheProblemReplacesEveryScene) {
    Engine engine;
    engine.Scenes().CreateScene("Battle");
    ProblemScreen::Show(engine, "content/DB_Citadel/TowerDB.json:3: towerList[1]: unknown template \"Nope\"");
    ASSERT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Problem");
    const std::vector<Text*> texts = engine.Scenes().FindObjectsOfType<Text>();
    ASSERT_EQ(texts.size(), 1u);
    // The word between the two parts is left out, so a line break on either side of it does not
    // matter.
    for (const char* part : {"content/DB_Citadel/TowerDB.json:3: towerList[1]:", "template \"Nope\""})
        EXPECT_NE(texts[0]->text.find(part), std::string::npos) << texts[0]->text;
}

TEST(ProblemScreenTest, LongLinesBreakAtSpaces) {
    const struct {
        const char* text;
        const char* wrapped;
    } cases[] = {
        {"one two three four", "one two\nthree four"},
        {"a-very-long-word x", "a-very-long-word\nx"},
        {"  spaced   out  ", "spaced out"},
        {"", ""},
    };
    // At width 10, "one two three" would be 13 characters and breaks, while "three four" is
    // exactly 10 and fits. A 16-character word stays whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProblemScreen::Wrapped(c.text, 10), c.wrapped);
    }
}

}  // namespace
}  // namespace citadel
