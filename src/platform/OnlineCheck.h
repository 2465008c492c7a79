#pragma once

#include "platform/PlatformService.h"

namespace citadel {

// Whether the internet is reachable, asked on the main loop.
class OnlineCheck : public PlatformService<OnlineCheck> {
public:
    virtual ~OnlineCheck() = default;
    virtual bool IsOnline() const = 0;
};

}  // namespace citadel
