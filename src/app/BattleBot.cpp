#include "app/BattleBot.h"

#include <memory>

#include "app/BotBasic.h"
#include "app/BotNone.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/SpawnManager.h"
#include "platform/engine/GameObject.h"

namespace citadel {

const std::vector<std::string>& BattleBot::Names() {
    static const std::vector<std::string> names{"basic", "none"};
    return names;
}

BattleBot* BattleBot::Add(const std::string& name) {
    std::unique_ptr<BattleBot> bot;
    if (name == "basic") bot = std::make_unique<BotBasic>();
    if (name == "none") bot = std::make_unique<BotNone>();
    if (!bot) return nullptr;
    return static_cast<BattleBot*>(&GameObject::Create("Bot").AddComponent(std::move(bot)));
}

// The offer is only noted: calling the wave from inside the spawn manager's own event would start it mid-count.
void BattleBot::OnEnable() {
    enableSpawnSub = Citadel::onEnableSpawnE.Subscribe([this] { waveCallPending = true; });
    StartRoutine(PlayRoutine());
}

void BattleBot::OnDisable() { enableSpawnSub.Reset(); }

// The first decision waits a frame: the managers set themselves up in their own first frame.
Routine BattleBot::PlayRoutine() {
    co_await NextFrame();
    while (true) {
        Decide();
        co_await Seconds(thinkInterval);
    }
}

void BattleBot::Decide() {
    if (GameControl::IsGameOver()) return;
    Spend();
    if (!waveCallPending) return;
    waveCallPending = false;
    SpawnManager::Spawn();
}

}  // namespace citadel
