/*
 * Feeds Input the presses, releases and touches of a player and checks what game code reads back.
 * Feeding changes the state at once, while running a frame ends the edges and moves the touch
 * phases on, so the place of each Frame call between the feeds matters. Input is reached through
 * static functions and has no instance in the tests; the last test checks that its state does not
 * pass from one Engine to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

// What a component saw of the left button and the Escape key in each frame.
struct Seen {
    bool down, held, up, keyDown, key, keyUp;
    bool operator==(const Seen&) const = default;
};

class InputProbe : public Component {
    CITADEL_COMPONENT(InputProbe)
public:
    std::vector<Seen> frames;
    // Samples inside the frame, where game code would, so the index in frames is the number of the
    // frame.
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::GetKeyDown(_KeyCode::Escape), Input::GetKey(_KeyCode::Escape),
                          Input::GetKeyUp(_KeyCode::Escape)});
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    Engine engine;
};

TEST_F(InputTest, EdgesLastOneFrameAndHoldingLastsUntilRelease) {
    auto& probe = GameObject::Create("Probe").AddComponent<InputProbe>();
    Input::PressMouseButton(0);
    Input::PressKey(_KeyCode::Escape);
    Frame();
    Frame();
    Input::PressMouseButton(0);  // already held: no second edge
    Frame();
    Input::ReleaseMouseButton(0);
    Input::ReleaseKey(_KeyCode::Escape);
    Frame();
    Frame();
    Input::PressMouseButton(0);  // a click between two frames: down and up in the same frame
    Input::ReleaseMouseButton(0);
    Frame();
    // One row for each frame: press, hold, repeated press, release, idle, quick click. In the last
    // row down and up are both true while held is false, because the button is already up when the
    // frame runs.
    const std::vector<Seen> expected = {
        {true, true, false, true, true, false},     {false, true, false, false, true, false},
        {false, true, false, false, true, false},   {false, false, true, false, false, true},
        {false, false, false, false, false, false}, {true, false, true, false, false, false},
    };
    EXPECT_EQ(probe.frames, expected);
}

TEST_F(InputTest, UnknownButtonsAndSpuriousReleasesChangeNothing) {
    Input::PressMouseButton(7);
    Input::PressMouseButton(-1);
    // A release without a press before it must not produce an up edge.
    Input::ReleaseMouseButton(1);
    Input::ReleaseKey(_KeyCode::A);
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKeyUp(_KeyCode::A));
}

struct TouchStep {
    const char* feed;  // b: begin, m: move, s: report without moving, e: end, -: nothing; then a frame runs
    _TouchPhase phase;
    // The sum of all moves since the last frame: \"mm\" moves twice by {5, -2} and gives {10, -4}.
    glm::vec2 delta;
    // An ended touch stays readable until the frame has run and is then dropped, hence 0 in the
    // last step.
    int countAfterFrame;
};

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    const TouchStep steps[] = {
        {"b", _TouchPhase::Began, {0, 0}, 1},    {"-", _TouchPhase::Stationary, {0, 0}, 1},
        {"m", _TouchPhase::Moved, {5, -2}, 1},   {"s", _TouchPhase::Stationary, {0, 0}, 1},
        {"mm", _TouchPhase::Moved, {10, -4}, 1}, {"e", _TouchPhase::Ended, {0, 0}, 0},
    };
    glm::vec2 position{100, 200};
    for (const TouchStep& step : steps) {
        SCOPED_TRACE(step.feed);
        for (const char* c = step.feed; *c; ++c) {
            if (*c == 'b') Input::BeginTouch(3, position);
            if (*c == 'm') Input::MoveTouch(3, position += glm::vec2(5, -2));
            if (*c == 's') Input::MoveTouch(3, position);
            if (*c == 'e') Input::EndTouch(3);
        }
        ASSERT_EQ(Input::TouchCount(), 1);
        // Use this reference only before Frame, which may remove the touch it refers to.
        const Touch& touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 3);
        EXPECT_EQ(touch.phase, step.phase);
        EXPECT_EQ(touch.deltaPosition, step.delta);
        EXPECT_EQ(touch.position, position);
        Frame();
        EXPECT_EQ(Input::TouchCount(), step.countAfterFrame);
    }
}

TEST_F(InputTest, FingersAreTrackedByIdAndBadFeedsAreRefused) {
    LogCapture log;
    Input::BeginTouch(1, {10, 10});
    Input::BeginTouch(2, {20, 20});
    // The refused begin must not move the finger either, so its position stays {10, 10}.
    Input::BeginTouch(1, {30, 30});  // already down
    Input::MoveTouch(9, {0, 0});     // never began
    Input::EndTouch(9);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Touch 1 began while already down; ignored",
                                                     "Touch 9 moved without having begun; ignored",
                                                     "Touch 9 ended without having begun; ignored"}));
    Input::EndTouch(2);  // lifted before any frame saw it: Began now, Ended in the next frame
    EXPECT_EQ(Input::GetTouch(1).phase, _TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, _TouchPhase::Ended);
    Input::EndTouch(1);
    // For the rest of this frame two touches share id 1: the list holds the ended finger 1, the
    // ended finger 2 and the new finger 1, in that order. An id alone is therefore not unique
    // here.
    Input::BeginTouch(1, {40, 40});  // the same finger comes down again before the next frame
    ASSERT_EQ(Input::Touches().size(), 3u);
    EXPECT_EQ(Input::Touches()[0].phase, _TouchPhase::Ended);
    EXPECT_EQ(Input::Touches()[2].phase, _TouchPhase::Began);
    // An index out of range, above or below, gives a touch with finger id -1 instead of failing.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

TEST(InputReset, ANewEngineStartsWithNothingPressed) {
    {
        // The block destroys this engine, with key and finger still down, before the next one is
        // built.
        Engine engine;
        Input::PressKey(_KeyCode::Space);
        Input::BeginTouch(1, {0, 0});
        Input::SetMousePosition({5, 5});
    }
    Engine engine;
    EXPECT_FALSE(Input::GetKey(_KeyCode::Space));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace citadel
