#pragma once

#include <string>

#include "platform/PlatformService.h"
#include "platform/engine/EventList.h"

namespace citadel {

// Leaderboards and achievements of the game's services. Nothing can be shown before the login succeeded;
// `Initialize` starts the login, whose outcome arrives as an event on the main loop.
class PlayServices : public PlatformService<PlayServices> {
public:
    virtual ~PlayServices() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // Keeps the best score per board.
    virtual void ReportScore(const std::string& leaderboard, int score) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboard) = 0;
    virtual void ShowAllLeaderboards() = 0;
    // Unlocking twice is harmless.
    virtual void UnlockAchievement(const std::string& achievement) = 0;
    virtual void ShowAchievements() = 0;

    // What a menu's leaderboard or achievement button does: shows the list once logged in, and before that starts
    // the login instead. Nothing without the service.
    static void ShowOrLogIn(void (PlayServices::*show)()) {
        PlayServices* services = Current();
        if (services == nullptr) return;
        if (services->IsInitialized())
            (services->*show)();
        else
            services->Initialize();
    }

    EventList<> onLoginSucceeded;
    EventList<> onLoginFailed;
};

}  // namespace citadel
