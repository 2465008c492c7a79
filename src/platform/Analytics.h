#pragma once

#include <string>

#include "platform/PlatformService.h"

namespace citadel {

// Usage reports: named events, some with one integer parameter, and the screen the player is on.
class Analytics : public PlatformService<Analytics> {
public:
    virtual ~Analytics() = default;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, int value) = 0;
    virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
};

}  // namespace citadel
