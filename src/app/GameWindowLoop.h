#pragma once

#include <string>

#include <SDL.h>

namespace citadel {

class Window;

// Plays a scene in a window: each frame feeds the window's events to Input, advances the engine by the real time
// since the last frame, and draws what the scenes hold, until the window is closed.
class GameWindowLoop {
public:
    // An empty `contentDir` keeps the built-in content folder.
    GameWindowLoop(std::string scene, std::string contentDir)
        : scene(std::move(scene)), contentDir(std::move(contentDir)) {}

    // Returns the reason the game could not run, or an empty string once the window was closed.
    std::string Run();

private:
    std::string RunInWindow(Window& window);
    // False when the event asks the game to quit.
    bool Handle(const SDL_Event& event, Window& window);

    std::string scene;
    std::string contentDir;
};

}  // namespace citadel
