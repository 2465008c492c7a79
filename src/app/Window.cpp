#include "app/Window.h"

namespace citadel {
namespace {

constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 720;

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
    RequestCoreContext();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kInitialWidth, kInitialHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);  // in step with the display, where it can
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::~Window() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

// The desktop's own resolution, so that switching is quick and the display mode stays as it is.
void Window::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Present() { SDL_GL_SwapWindow(window); }

}  // namespace citadel
