#pragma once

#include <cstdint>
#include <optional>

namespace citadel {

class Window;

// Keeps the window loop to `Application::targetFrameRate` and `Application::vSyncCount`, and the screen awake
// while `Screen::sleepTimeout` asks for it; the game may change any of them at any frame.
class FramePacer {
public:
    // The longest real time one frame may advance the game: a longer pause (a dragged window, a debugger) is
    // played as this much, so that the battle does not leap.
    static constexpr float kLongestFrame = 0.1f;

    // Seconds since the previous call (at most `kLongestFrame`); the first call measures from construction.
    float NextFrame(Window& window);
    // Waits out what is left of the frame's share of the target rate; returns at once without a target.
    void WaitForFrameEnd();

private:
    void ApplySettings(Window& window);
    static uint64_t Now();
    static double Seconds(uint64_t ticks);

    uint64_t frameStart = Now();
    // What the window and the screen saver were last told; empty until the first frame tells them.
    std::optional<int> appliedVSync;
    std::optional<int> appliedSleepTimeout;
};

}  // namespace citadel
