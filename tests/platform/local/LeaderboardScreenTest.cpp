/*
 * Checks that Escape on the leaderboard screen leads back to a sensible scene. Two tiny scene
 * files are written to a temporary content folder, and each test loads them stacked or alone,
 * presses the key through real engine frames and compares the names of the loaded scenes.
 */
#include "platform/local/LeaderboardScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LeaderboardScreenTest : public ::testing::Test {
protected:
    LeaderboardScreenTest() {
        content.Write("scenes/Home.json", R"({"objects": [{"name": "Menu"}]})");
        content.Write("scenes/Boards.json",
                      R"({"objects": [{"name": "Boards", "components": [{"type": "LeaderboardScreen",
                          "homeScene": "Home"}]}]})");
        engine.Scenes().SetSource(&Content::LoadScene);
    }
    // Key state is static and outlives the engine, so it is cleared for the next test.
    ~LeaderboardScreenTest() override { Input::Reset(); }

    // Press and release each get a frame, so the key is seen going down and is up again before the
    // checks.
    void PressBack() {
        Input::PressKey(_KeyCode::Escape);
        engine.Frame(kFrame);
        Input::ReleaseKey(_KeyCode::Escape);
        engine.Frame(kFrame);
    }
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (const auto& scene : engine.Scenes().LoadedScenes()) names.push_back(scene->Name());
        return names;
    }

    // Declared before the engine, so the folder is removed only after the engine is gone.
    TempContent content;
    Engine engine;
};

TEST_F(LeaderboardScreenTest, TheBackKeyReturnsToTheSceneBelow) {
    ASSERT_EQ(engine.Scenes().LoadSceneNow("Home"), "");
    ASSERT_EQ(engine.Scenes().LoadSceneNow("Boards", _LoadSceneMode::Additive), "");
    // Gives the new screen a frame before the key goes down.
    engine.Frame(kFrame);
    PressBack();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Home"});
}

// Opened on its own, as from the command line, taking the screen away would leave no scene at all.
TEST_F(LeaderboardScreenTest, OpenedAloneTheBackKeyOpensItsHomeScene) {
    ASSERT_EQ(engine.Scenes().LoadSceneNow("Boards"), "");
    engine.Frame(kFrame);
    PressBack();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Home"});
    ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Home");
}

}  // namespace
}  // namespace citadel
