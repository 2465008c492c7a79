#pragma once

#include "app/BattleBot.h"

namespace citadel {

// The bot that defends nothing: it only calls the waves, so the battle shows what the level does unopposed.
class BotNone : public BattleBot {
    CITADEL_COMPONENT(BotNone)
protected:
    void Spend() override {}
};

}  // namespace citadel
