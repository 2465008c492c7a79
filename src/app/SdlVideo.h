#pragma once

#include <string>

namespace citadel {

// SDL's video and events for as long as the object lives; every window needs one around it.
class SdlVideo {
public:
    SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();

    // Empty when video started; otherwise the one-line reason, which names the missing display.
    const std::string& Error() const { return error; }
    // SDL's offscreen driver: it draws where no display is, which serves pictures but no player.
    bool IsOffscreen() const;

private:
    std::string error;
};

}  // namespace citadel
