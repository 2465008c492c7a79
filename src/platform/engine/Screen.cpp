/*
 * Holds the surface size and the queue of capture requests as static state shared by the whole
 * program. A request waits in the queue until a drawn frame is delivered, or is answered at once
 * when nothing draws.
 */
#include "platform/engine/Screen.h"

#include <spdlog/spdlog.h>

namespace citadel {

void Screen::SetSize(int newWidth, int newHeight) {
    if (newWidth < 1 || newHeight < 1) {
        spdlog::warn("Screen size must be at least 1x1 pixels, got {}x{}; keeping {}x{}", newWidth, newHeight, width,
                     height);
        return;
    }
    width = newWidth;
    height = newHeight;
}

void Screen::CaptureAtFrameEnd(std::function<void(ScreenImage)> receiver) {
    if (!drawnByFrontEnd) {
        receiver(ScreenImage{});
        return;
    }
    captureReceivers.push_back(std::move(receiver));
}

// Receivers asking again while they are served wait for the next frame.
void Screen::DeliverCapture(const ScreenImage& image) {
    std::vector<std::function<void(ScreenImage)>> waiting;
    // Emptying the member first means a receiver that asks again cannot grow the vector being
    // looped over.
    waiting.swap(captureReceivers);
    for (const auto& receiver : waiting) receiver(image);
}

void Screen::Reset() {
    // Receivers still waiting are dropped without being called.
    captureReceivers.clear();
    drawnByFrontEnd = false;
    width = kDefaultWidth;
    height = kDefaultHeight;
    sleepTimeout = kSystemSetting;
}

}  // namespace citadel
