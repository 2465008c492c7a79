#pragma once

namespace citadel {

// How the front end paces frames. The game sets these; the window loop honours them, the headless runner steps
// at its own fixed rate and ignores them.
class Application {
public:
    // Frames per second the loop waits for; 0 or less runs as fast as the display allows.
    static inline int targetFrameRate = 60;
    // Display refreshes per presented frame; 0 turns vertical sync off.
    static inline int vSyncCount = 1;

    // The settings of a new run; a new engine starts from them.
    static void Reset() {
        targetFrameRate = 60;
        vSyncCount = 1;
    }
};

}  // namespace citadel
