#pragma once

#include <gtest/gtest.h>

#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "app/SdlInput.h"
#include "platform/engine/Engine.h"

namespace citadel::test {

// How a walkthrough's taps reach the game: as the window reports a mouse's or a touch screen's events.
enum class Pointer { Mouse, Touch };

constexpr float kWalkFrame = 1.0f / 60.0f;
// The window the walkthroughs play in, in pixels.
constexpr glm::vec2 kWalkWindow{1280, 720};

inline void FeedWindowEvent(const SDL_Event& event) { SdlInput::Apply(SdlInput::FromSdl(event), kWalkWindow); }

// A tap at `screenPoint` (pixels from the bottom-left) as SDL delivers it: the mouse first moves there for a frame;
// then the button or the finger is down for one frame and let go on the next.
inline void TapThroughTheWindow(Engine& engine, Pointer pointer, glm::vec2 screenPoint) {
    const glm::vec2 window{screenPoint.x, kWalkWindow.y - screenPoint.y};
    SDL_Event down{};
    if (pointer == Pointer::Mouse) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = static_cast<Sint32>(window.x);
        move.motion.y = static_cast<Sint32>(window.y);
        FeedWindowEvent(move);
        engine.Frame(kWalkFrame);
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = move.motion.x;
        down.button.y = move.motion.y;
    } else {
        down.type = SDL_FINGERDOWN;
        down.tfinger.touchId = 1;
        down.tfinger.fingerId = 3;
        down.tfinger.x = window.x / kWalkWindow.x;
        down.tfinger.y = window.y / kWalkWindow.y;
    }
    SDL_Event up = down;
    up.type = pointer == Pointer::Mouse ? SDL_MOUSEBUTTONUP : SDL_FINGERUP;
    FeedWindowEvent(down);
    engine.Frame(kWalkFrame);
    FeedWindowEvent(up);
    engine.Frame(kWalkFrame);
}

// Runs whole frames until `seconds` of game time have passed.
inline void RunFrames(Engine& engine, double seconds) {
    for (double t = 0; t < seconds; t += kWalkFrame) engine.Frame(kWalkFrame);
}

// The name of a walkthrough's case: its pointer.
inline std::string PointerName(const ::testing::TestParamInfo<Pointer>& param) {
    return param.param == Pointer::Mouse ? "Mouse" : "Touch";
}

}  // namespace citadel::test
