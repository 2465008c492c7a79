#pragma once

#include <filesystem>
#include <string>

#include <SDL.h>

#include "app/FramePacer.h"

namespace citadel {

class Engine;
class SqliteDatabase;
class RenderBatch;
class Renderer;
class Window;

// Plays a scene in a window: opens the save store and the sound, then each frame feeds the window's events to
// Input, advances the engine by the real time since the last frame, draws what the scenes hold and paces itself
// as `Application` asks, until the window is closed.
class GameWindowLoop {
public:
    // An empty `contentDir` keeps the built-in content folder; an empty `dataDir` the platform's data directory.
    // An empty `cloudDir` keeps the cloud folder in the data directory. `online` is what the online check answers.
    GameWindowLoop(std::string scene, std::string contentDir, std::string dataDir, std::string cloudDir, bool online)
        : scene(std::move(scene)),
          contentDir(std::move(contentDir)),
          dataDir(std::move(dataDir)),
          cloudDir(std::move(cloudDir)),
          online(online) {}

    // Returns the reason the game could not run, or an empty string once the window was closed. A scene or database
    // that cannot be loaded is shown in the window until it is closed, and then returned.
    std::string Run();

private:
    std::string RunInWindow(Window& window);
    std::string Play(Window& window, Renderer& renderer, SqliteDatabase& database, const std::filesystem::path& folder);
    // False when the event asks the game to quit.
    bool Handle(const SDL_Event& event, Window& window);
    void Draw(Engine& engine, Window& window, Renderer& renderer, RenderBatch& batch);

    std::string scene;
    std::string contentDir;
    std::string dataDir;
    std::string cloudDir;
    bool online;
    FramePacer pacer;
};

}  // namespace citadel
