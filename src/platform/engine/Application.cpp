/*
 * Logs an address, then hands it to the installed opener, if any.
 */
#include "platform/engine/Application.h"

#include <spdlog/spdlog.h>

namespace citadel {

void Application::OpenURL(const std::string& url) {
    spdlog::info("Opening \"{}\"", url);
    if (urlOpener) urlOpener(url);
}

}  // namespace citadel
