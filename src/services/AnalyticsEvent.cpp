/*
 * Forwards events and screen names to the analytics service, looking it up afresh on every call.
 * With no current service the report is dropped, not queued, so callers need no check of their
 * own.
 */
#include "services/AnalyticsEvent.h"

#include "platform/Analytics.h"

namespace citadel {

void AnalyticsEvent::Log(const std::string& name) {
    if (Analytics* analytics = Analytics::Current()) analytics->LogEvent(name);
}

void AnalyticsEvent::Log(const std::string& name, const std::string& parameter, int value) {
    if (Analytics* analytics = Analytics::Current()) analytics->LogEvent(name, parameter, value);
}

void AnalyticsEvent::Screen(const std::string& screenName, const std::string& screenClass) {
    if (Analytics* analytics = Analytics::Current()) analytics->SetCurrentScreen(screenName, screenClass);
}

}  // namespace citadel
