/*
 * Tests how SDL events become the engine's input state. Each test builds raw events with the
 * fixture's helpers and passes them through SdlInput::FromSdl and Apply, then reads the result
 * from Input. Where an event should be dropped, some tests look at the translated event directly.
 * Input is static and shared, so the fixture resets it around each test, and Input::EndFrame marks
 * the step from one frame to the next.
 */
#include "app/SdlInput.h"

#include <gtest/gtest.h>

#include "platform/engine/Input.h"

namespace citadel {
namespace {

// Height and width differ, so swapped axes would show up in the expected positions.
constexpr glm::vec2 kWindow{800.0f, 600.0f};

class SdlInputTest : public ::testing::Test {
protected:
    // Resets before as well as after, so that neither an earlier test's keys nor this one's leak
    // into another.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Takes the whole path of an event; the window size is needed to flip y and to scale touches.
    static void Feed(const SDL_Event& event) { SdlInput::Apply(SdlInput::FromSdl(event), kWindow); }

    // The event starts zeroed, so fields left unset are zero. `which` names the mouse, and
    // SDL_TOUCH_MOUSEID marks an event SDL made from a touch.
    static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
        return event;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, not as
    // pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    // Sets only the precise amount and leaves the whole-number one at zero, so the tests depend on
    // fractions of a notch being read.
    static SDL_Event Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseY = y;
        event.wheel.direction = direction;
        event.wheel.which = which;
        return event;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }
};

TEST_F(SdlInputTest, MouseYIsFlippedToTheBottomLeftOrigin) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    // SDL counts y from the top: 600 - 50 = 550. A button event moves the pointer too, without a
    // motion event before it.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100.0f, 550.0f));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 0;
    // The bottom edge in SDL's count, 600 - 600 = 0.
    motion.motion.y = 600;
    Feed(motion);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0.0f, 0.0f));
}

// SDL numbers the middle button before the right one, so passing its numbers on with a plain
// offset would swap them.
TEST_F(SdlInputTest, ButtonsAreRenumberedLeftRightMiddle) {
    const struct {
        Uint8 sdl;
        int input;
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const auto& c : cases) {
        Feed(MouseButton(SDL_MOUSEBUTTONDOWN, c.sdl, 1, 1));
        EXPECT_TRUE(Input::GetMouseButton(c.input)) << int(c.sdl);
        Feed(MouseButton(SDL_MOUSEBUTTONUP, c.sdl, 1, 1));
        EXPECT_FALSE(Input::GetMouseButton(c.input)) << int(c.sdl);
    }
    // A button with no counterpart is translated to -1.
    EXPECT_EQ(SdlInput::FromSdl(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)).button, -1);
}

// SDL can report one touch as both finger and mouse events, and a mouse as touches. Taking both
// would count a single press twice, so the copies are dropped in either direction.
TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The pointer has not moved either; the event's own position would have been (10, 590).
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0.0f));
    EXPECT_EQ(SdlInput::FromSdl(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).kind,
              SdlInput::Kind::Ignored);
}

TEST_F(SdlInputTest, WheelNotchesAddUpWithTheHandsDirection) {
    Feed(Wheel(1.0f));
    Feed(Wheel(0.5f));
    Feed(Wheel(-1.0f, SDL_MOUSEWHEEL_FLIPPED));
    Feed(Wheel(3.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID));
    // 1 + 0.5 + 1 = 2.5: the flipped -1 is turned back to +1, and the 3 from the touch device is
    // left out.
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0.0f, 2.5f))
        << "flipped counts the other way, touch wheels not at all";
    // Scrolling belongs to one frame and does not carry over.
    Input::EndFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0.0f));
}

TEST_F(SdlInputTest, FingersKeepTheirIdsAndPhasesAndAreScaledToTheWindow) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f));
    Feed(Finger(SDL_FINGERDOWN, 9, 1.0f, 1.0f));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // 0.25 * 800 = 200 across; y of 0 is the top edge, so it becomes 600 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200.0f, 600.0f));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(800.0f, 0.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, _TouchPhase::Began);

    // Ends the frame in which the touches began, so the new events show as the phases Moved and
    // Ended.
    Input::EndFrame();
    Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 9, 1.0f, 1.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, _TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(400.0f, 300.0f));
    // A lifted finger is still listed in the frame in which it ends, at its old index.
    EXPECT_EQ(Input::GetTouch(1).phase, _TouchPhase::Ended);
}

TEST_F(SdlInputTest, KeysMapToTheEngineCodesAndBackIsEscape) {
    // Covers both ends of the letter and digit ranges, the back key of Android, and keys without
    // an engine code, which give None.
    const struct {
        SDL_Keycode sdl;
        _KeyCode key;
    } cases[] = {
        {SDLK_ESCAPE, _KeyCode::Escape},
        {SDLK_AC_BACK, _KeyCode::Escape},
        {SDLK_a, _KeyCode::A},
        {SDLK_z, _KeyCode::Z},
        {SDLK_0, _KeyCode::Alpha0},
        {SDLK_9, _KeyCode::Alpha9},
        {SDLK_SPACE, _KeyCode::Space},
        {SDLK_RETURN, _KeyCode::Return},
        {SDLK_F1, _KeyCode::F1},
        {SDLK_F11, _KeyCode::F11},
        {SDLK_UP, _KeyCode::UpArrow},
        {SDLK_LEFT, _KeyCode::LeftArrow},
        {SDLK_LSHIFT, _KeyCode::LeftShift},
        {SDLK_F13, _KeyCode::None},
        {SDLK_CAPSLOCK, _KeyCode::None},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key) << c.sdl;
}

TEST_F(SdlInputTest, KeyPressAndReleaseReachInputButRepeatsAndUnknownKeysDoNot) {
    Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(Input::GetKeyDown(_KeyCode::Escape));
    // Needed before the repeat: GetKeyDown holds for the whole frame of the press, so without this
    // the check below would see the first press.
    Input::EndFrame();
    Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    EXPECT_FALSE(Input::GetKeyDown(_KeyCode::Escape));
    Feed(Key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(Input::GetKeyUp(_KeyCode::Escape));
    // An unknown key is dropped at translation, before it could reach Input as None.
    EXPECT_EQ(SdlInput::FromSdl(Key(SDL_KEYDOWN, SDLK_CAPSLOCK)).kind, SdlInput::Kind::Ignored);
}

}  // namespace
}  // namespace citadel
