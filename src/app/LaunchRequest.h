#pragma once

#include <string>

#include "app/HeadlessOptions.h"

namespace citadel {

enum class _LaunchMode : int32_t {
    Window = 0,
    Headless = 1,
    Screenshot = 2,
    Campaign = 3,
    ExportSave = 4,
    ImportSave = 5
};

// What the command line asks the game to do.
struct LaunchRequest {
    _LaunchMode mode = _LaunchMode::Window;
    HeadlessOptions options;
    std::string screenshotPath;  // for `Screenshot`
    std::string saveString;      // for `ImportSave`
};

}  // namespace citadel
