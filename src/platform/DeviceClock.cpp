#include "platform/DeviceClock.h"

namespace citadel {
namespace {

// Days from 1970-01-01 to the given Gregorian date (H. Hinnant's days_from_civil), in 64 bits so that any int
// year works.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Floor division, so that month 0 is December of the year before.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

int64_t LocalDateTime::MinutesSinceEpoch() const {
    const int64_t monthIndex = int64_t(month) - 1;
    const int64_t carriedYear = int64_t(year) + FloorDiv(monthIndex, 12);
    const int64_t normalMonth = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    const int64_t days = DaysFromCivil(carriedYear, normalMonth, 1) + int64_t(day) - 1;
    return days * 1440 + int64_t(hour) * 60 + minute;
}

}  // namespace citadel
