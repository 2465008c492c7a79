#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Screenshot.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace citadel::test {

inline bool DisplayRequired() {
    const char* required = std::getenv("CITADEL_REQUIRE_DISPLAY");
    return required && std::string(required) == "1";
}

// The pixels inside `rect` whose colour differs between the two pictures by more than rounding does.
inline size_t PixelsDiffering(const Picture& a, const Picture& b, const RectTransform::Rect& rect) {
    size_t differing = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            const glm::vec4 d = glm::abs(a.At({x, y}) - b.At({x, y}));
            if (std::max({d.r, d.g, d.b}) > 0.02f) ++differing;
        }
    return differing;
}

// Opens a real OpenGL context into `screenshot`. Without one the running test is skipped, unless the machine
// promises a display (CITADEL_REQUIRE_DISPLAY=1, as CI does), where a missing one is a failure; `screenshot` then
// stays empty.
inline void OpenScreenshot(std::unique_ptr<Screenshot>& screenshot) {
    std::string error;
    screenshot = Screenshot::Open(error);
    if (screenshot) return;
    if (DisplayRequired()) FAIL() << error;
    GTEST_SKIP() << error;
}

// A test that draws through a real OpenGL context (see `OpenScreenshot`). Input and screen size are process-wide,
// so they go back to their defaults after every test.
class DrawnTest : public ::testing::Test {
protected:
    void SetUp() override { OpenScreenshot(screenshot); }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }

    // Plays `scene` headless for half a second on a 1280 x 720 screen, as a new player with a data folder of its
    // own, then hands the running engine to `check` (which returns why it could not check, or nothing).
    static void PlayScene(const std::string& scene, const HeadlessRunner::AfterPlay& check) {
        ScratchDirectory data;
        HeadlessOptions options;
        options.scene = scene;
        options.seconds = 0.5;
        options.dataDir = data.Path().string();
        options.screenSize = {1280, 720};
        BattleSummary summary;
        EXPECT_EQ(HeadlessRunner(options).Run(summary, check), "") << scene;
    }

    Picture Take(const SceneManager& scenes) {
        std::string error;
        Picture picture = screenshot->Take(scenes, error);
        EXPECT_EQ(error, "");
        return picture;
    }

    std::unique_ptr<Screenshot> screenshot;
};

}  // namespace citadel::test
