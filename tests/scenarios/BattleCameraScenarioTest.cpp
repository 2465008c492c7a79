// The shipped battle scenes' camera and indicators, read from the content folder as the game reads them.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "battle/field/RangeIndicatorControl.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Screen.h"
#include "ui/battle/CameraControl.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BattleCameraScenarioTest : public ::testing::TestWithParam<const char*> {
protected:
    // Touch state is static and outlives the engine. The test never lifts its finger, so without
    // the reset the next scene would start with a touch still down.
    void TearDown() override { Input::Reset(); }
    Engine engine;
    LogCapture log;
};

TEST_P(BattleCameraScenarioTest, TheAuthoredViewIsWithinItsLimitsAndAFingerMovesIt) {
    engine.Scenes().SetSource(&Content::LoadScene);
    ASSERT_EQ(engine.Scenes().LoadSceneNow(GetParam()), "");
    Camera* camera = engine.Scenes().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    // Taken before the first frame, so that any correction the camera's limits make at start-up
    // shows as a distance from it.
    const glm::vec3 authored = camera->GetTransform().GetPosition();
    engine.Frame(kFrame);
    ASSERT_EQ(CameraControl::instance.Get(), camera->GetGameObject().GetComponent<CameraControl>());
    EXPECT_LT(glm::distance(camera->GetTransform().GetPosition(), authored), 1e-3f) << "the limits moved the view";
    EXPECT_NE(RangeIndicatorControl::instance.Get(), nullptr);
    const BlurEffect* blur = camera->GetGameObject().GetComponent<BlurEffect>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->IsEnabled());

    const glm::vec2 middle{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    // The touch gets a frame of its own at the middle of the screen, so the move of 100 by 50
    // pixels is seen as a drag from a known point.
    Input::BeginTouch(0, middle);
    engine.Frame(kFrame);
    Input::MoveTouch(0, middle + glm::vec2(100, 50));
    engine.Frame(kFrame);
    EXPECT_GT(glm::distance(camera->GetTransform().GetPosition(), authored), 1.0f);
    // Checked last, so that it covers loading, start-up and the drag together.
    EXPECT_EQ(log.Text().find("warning:"), std::string::npos) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleCameraScenarioTest,
                         ::testing::Values("Level 1", "Level 2", "Level 05 EndLess", "Proving Ground"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the spaces go: "Level 05 EndLess" becomes
                             // "Level05EndLess".
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace citadel
