#pragma once

#include <string>

namespace citadel {

// The game's usage reports, sent to the current analytics service when there is one.
class AnalyticsEvent {
public:
    static void Log(const std::string& name);
    static void Log(const std::string& name, const std::string& parameter, int value);
    static void Screen(const std::string& screenName, const std::string& screenClass);
};

}  // namespace citadel
