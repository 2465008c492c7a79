#include "app/SdlVideo.h"

#include <dlfcn.h>

#include <SDL.h>

namespace citadel {
namespace {

constexpr const char* kDbusLibrary = "libdbus-1.so.3";

// SDL talks to the session bus (screen saver, input methods) but leaves the D-Bus library's global state to the
// application, the only one that knows whether anything else in the process still uses the bus. Nothing does
// here, so the game releases that state once SDL is done; a leak checker would otherwise report it.
void ShutDownDbus(void* library) {
    if (!library) return;
    if (void* shutdown = dlsym(library, "dbus_shutdown")) reinterpret_cast<void (*)()>(shutdown)();
    dlclose(library);
}

}  // namespace

// The library is held for SDL's whole life, since SDL unloads it whenever it gives up on the bus, and with it
// the only way to release its state.
SdlVideo::SdlVideo() : dbus(dlopen(kDbusLibrary, RTLD_NOW | RTLD_LOCAL)) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        error = std::string("no display to draw on (cannot start SDL video: ") + SDL_GetError() + ")";
}

bool SdlVideo::IsOffscreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "offscreen";
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
    ShutDownDbus(dbus);
}

}  // namespace citadel
