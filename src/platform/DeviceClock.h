#pragma once

#include <cstdint>

#include "platform/PlatformService.h"

namespace citadel {

// A moment of the device's local calendar, as the player's clock shows it.
struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;

    // Minutes since 1 January 1970 00:00 of the same calendar (the proleptic Gregorian one), so that two moments
    // subtract to the minutes between them across month and year ends. Values outside their ranges (a save edited
    // elsewhere) still give a number, carried over as the calendar would; nothing overflows.
    int64_t MinutesSinceEpoch() const;
};

// The device's clock, which the player may set to any time, backwards too.
class DeviceClock : public PlatformService<DeviceClock> {
public:
    virtual ~DeviceClock() = default;
    virtual LocalDateTime Now() const = 0;
};

}  // namespace citadel
