#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/AdService.h"
#include "platform/Analytics.h"
#include "platform/DeviceClock.h"
#include "platform/local/LocalOnlineCheck.h"

namespace citadel::test {

// A device clock the test sets to any local time, backwards too.
class SetClock final : public DeviceClock {
public:
    explicit SetClock(LocalDateTime now) : now(now) { SetCurrent(this); }
    LocalDateTime Now() const override { return now; }
    void AddMinutes(int minutes) {
        now.minute += minutes;
        // Written back through the calendar so the test reads as clock times.
        const int64_t total = now.MinutesSinceEpoch();
        now = FromMinutes(total);
    }
    static LocalDateTime FromMinutes(int64_t minutes);

    LocalDateTime now;
};

// Keeps every analytics event, with its integer parameter when it has one.
class RecordingAnalytics final : public Analytics {
public:
    RecordingAnalytics() { SetCurrent(this); }
    void LogEvent(const std::string& name) override { events.push_back({name, 0}); }
    void LogEvent(const std::string& name, const std::string&, int value) override { events.push_back({name, value}); }
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override {
        screens.push_back({screenName, screenClass});
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& event : events) count += event.first == name ? 1 : 0;
        return count;
    }

    std::vector<std::pair<std::string, int>> events;
    std::vector<std::pair<std::string, std::string>> screens;
};

// Advertisements that only count what was asked of them; the test ends videos by raising the events.
class CountingAds final : public AdService {
public:
    CountingAds() { SetCurrent(this); }
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return true; }
    void ShowInterstitial() override { ++interstitialsShown; }
    void LoadRewarded() override { ++rewardedLoads; }
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowRewarded() override { ++rewardedShown; }

    bool rewardedReady = true;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int rewardedLoads = 0;
};

// Inverse of LocalDateTime::MinutesSinceEpoch (H. Hinnant's civil_from_days).
inline LocalDateTime SetClock::FromMinutes(int64_t minutes) {
    int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    const int64_t ofDay = minutes - days * 1440;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {int(year), int(month), int(day), int(ofDay / 60), int(ofDay % 60)};
}

}  // namespace citadel::test
