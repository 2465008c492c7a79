/*
 * Keeps SDL's video and events running for the object's lifetime; a failed start is kept as text,
 * not thrown.
 */
#include "app/SdlVideo.h"

#include <SDL.h>

namespace citadel {

SdlVideo::SdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        error = std::string("no display to draw on (cannot start SDL video: ") + SDL_GetError() + ")";
}

bool SdlVideo::IsOffscreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running.
    return driver && std::string(driver) == "offscreen";
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

}  // namespace citadel
