#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace citadel {

// The game's SDL window with its OpenGL 3.3 core context: resizable, high-DPI aware, fullscreen on request.
// SDL's video must be initialised for its whole life.
class Window {
public:
    // The open window with its context current, or nullptr with `error` saying what failed.
    static std::unique_ptr<Window> Open(const std::string& title, std::string& error);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // In the units of SDL's mouse positions (points on a high-DPI screen).
    glm::ivec2 Size() const;
    // The framebuffer in pixels.
    glm::ivec2 DrawableSize() const;
    void ToggleFullscreen();
    void Present();

private:
    Window(SDL_Window* window, SDL_GLContext context) : window(window), context(context) {}

    SDL_Window* window;
    SDL_GLContext context;
};

}  // namespace citadel
