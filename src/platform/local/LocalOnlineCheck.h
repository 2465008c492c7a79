#pragma once

#include "platform/OnlineCheck.h"

namespace citadel {

// This machine counts as online unless the command line says otherwise: nothing the game does online needs a
// network here, since every service has a local stand-in.
class LocalOnlineCheck final : public OnlineCheck {
public:
    explicit LocalOnlineCheck(bool online) : online(online) {}
    bool IsOnline() const override { return online; }

private:
    bool online;
};

}  // namespace citadel
