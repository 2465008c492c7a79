#pragma once

#include <functional>
#include <string>

namespace citadel {

// The application around the game: how the front end paces frames, quitting and opening outside addresses. The
// game sets these; the window loop honours them, the headless runner steps at its own fixed rate.
class Application {
public:
    // Frames per second the loop waits for; 0 or less runs as fast as the display allows.
    static inline int targetFrameRate = 60;
    // Display refreshes per presented frame; 0 turns vertical sync off.
    static inline int vSyncCount = 1;
    static inline std::string version = "1.0";
    static inline std::string identifier = "com.citadel.td";

    // Asks the front end to end the game after this frame.
    static void Quit() { quitRequested = true; }
    static inline bool quitRequested = false;

    // Opens an outside address in the system's browser, through whatever the front end installed; logged.
    static void OpenURL(const std::string& url);
    static inline std::function<void(const std::string&)> urlOpener;

    // The settings of a new run; a new engine starts from them.
    static void Reset() {
        targetFrameRate = 60;
        vSyncCount = 1;
        quitRequested = false;
    }
};

}  // namespace citadel
