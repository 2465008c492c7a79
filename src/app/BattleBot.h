#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Subscription.h"

namespace citadel {

// A stand-in for the player in headless runs. It calls the first wave once the scene is set up and every later
// one as soon as the spawn manager offers it, and once a second of game time decides what to spend resources on.
// It acts only through the operations the interface gives a player (the build manager, tower upgrades, the spawn
// request), so a bot's battle is one a player could have fought.
class BattleBot : public Component {
public:
    static constexpr float thinkInterval = 1.0f;  // game seconds between two decisions

    // The names `Add` accepts, in the order the help text lists them.
    static const std::vector<std::string>& Names();
    // The bot of that name on a new object of the current scene; nullptr for an unknown name.
    static BattleBot* Add(const std::string& name);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Spends what the strategy sees fit; called once per decision, before a pending wave is called.
    virtual void Spend() = 0;

private:
    Routine PlayRoutine();
    void Decide();

    bool waveCallPending = true;  // the first wave is always called
    Subscription enableSpawnSub;
};

}  // namespace citadel
