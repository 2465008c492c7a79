#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Screenshot.h"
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

// A test that draws through a real OpenGL context. Without one it is skipped, unless the machine promises a
// display (CITADEL_REQUIRE_DISPLAY=1, as CI does), where a missing one is a failure. Input and screen size are
// process-wide, so they go back to their defaults after every test.
class DrawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        screenshot = Screenshot::Open(error);
        if (screenshot) return;
        if (DisplayRequired()) FAIL() << error;
        GTEST_SKIP() << error;
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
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
