#pragma once

#include <cstddef>
#include <string>

namespace citadel {

class Engine;

// What a window shows when the game cannot run its content: the reason, on the screen rather than only in a
// terminal the player may never see. It stays until the window is closed.
class ProblemScreen {
public:
    // Replaces every scene of `engine` with one that shows `problem`.
    static void Show(Engine& engine, const std::string& problem);
    // `text` broken at spaces into lines of at most `width` characters (a longer word gets a line of its own).
    static std::string Wrapped(const std::string& text, size_t width);
};

}  // namespace citadel
