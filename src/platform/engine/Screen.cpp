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

void Screen::Reset() {
    width = kDefaultWidth;
    height = kDefaultHeight;
    sleepTimeout = kSystemSetting;
}

}  // namespace citadel
