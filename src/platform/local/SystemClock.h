#pragma once

#include "platform/DeviceClock.h"

namespace citadel {

// The machine's own clock in its local time zone.
class SystemClock final : public DeviceClock {
public:
    LocalDateTime Now() const override;
};

}  // namespace citadel
