#include "app/Window.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <string_view>

#include <epoxy/gl.h>

namespace citadel {
namespace {

constexpr glm::ivec2 kInitialSize{1280, 720};
constexpr int kGlVersion = 33;

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlVersion / 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlVersion % 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Parts of the paths of the OpenGL driver's libraries: the vendor-neutral GL / EGL / GLX dispatch, Mesa's own
// front libraries, its DRI and gallium drivers and the LLVM it compiles shaders with.
constexpr std::array<std::string_view, 6> kDriverPathParts{"/dri/", "libgallium", "libLLVM",
                                                           "libGL", "libEGL",     "libglapi"};

int PinIfDriver(dl_phdr_info* info, size_t, void*) {
    const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
    for (const std::string_view part : kDriverPathParts)
        if (path.find(part) != std::string_view::npos) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// Keeps the OpenGL driver loaded until the process ends, even once SDL lets it go. Unloading it at exit gains
// nothing, and the driver keeps state for the whole process in its own globals: unloaded, that state would look
// leaked to a leak checker, which could then not even name the library it came from.
void PinDriver() { dl_iterate_phdr(&PinIfDriver, nullptr); }

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
    return Create(title, kInitialSize, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, error);
}

std::unique_ptr<Window> Window::OpenHidden(glm::ivec2 size, std::string& error) {
    return Create("Citadel", size, SDL_WINDOW_HIDDEN, error);
}

std::unique_ptr<Window> Window::Create(const std::string& title, glm::ivec2 size, uint32_t flags, std::string& error) {
    RequestCoreContext();
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          SDL_WINDOW_OPENGL | flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    PinDriver();
    std::unique_ptr<Window> opened(new Window(window, context));
    // A driver may hand out an older context than asked for instead of failing.
    if (epoxy_gl_version() < kGlVersion) {
        error = "no OpenGL 3.3 core context: the driver offers only " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    return opened;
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

// Some drivers refuse intervals above 1; in step with every refresh is then the closest they offer.
void Window::SetVSync(int refreshesPerFrame) {
    if (SDL_GL_SetSwapInterval(refreshesPerFrame) != 0 && refreshesPerFrame > 1) SDL_GL_SetSwapInterval(1);
}

void Window::Present() { SDL_GL_SwapWindow(window); }

}  // namespace citadel
