#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace citadel {

// The game's SDL window with its OpenGL 3.3 core context: resizable, high-DPI aware, fullscreen on request; or a
// hidden one whose context draws only into framebuffers (screenshots). SDL's video must be started for its whole
// life (`SdlVideo`).
class Window {
public:
    // The open window with its context current, or nullptr with `error` saying what failed.
    static std::unique_ptr<Window> Open(const std::string& title, std::string& error);
    static std::unique_ptr<Window> OpenHidden(glm::ivec2 size, std::string& error);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // In the units of SDL's mouse positions (points on a high-DPI screen).
    glm::ivec2 Size() const;
    // The framebuffer in pixels.
    glm::ivec2 DrawableSize() const;
    void ToggleFullscreen();
    // Display refreshes per presented frame; 0 presents at once.
    void SetVSync(int refreshesPerFrame);
    void Present();

private:
    static std::unique_ptr<Window> Create(const std::string& title, glm::ivec2 size, uint32_t flags,
                                          std::string& error);
    Window(SDL_Window* window, SDL_GLContext context) : window(window), context(context) {}

    SDL_Window* window;
    SDL_GLContext context;
};

}  // namespace citadel
