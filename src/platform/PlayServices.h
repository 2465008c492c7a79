#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformService.h"
#include "platform/engine/EventList.h"

namespace citadel {

// A saved game of the services' cloud, as opening it by name hands it out. Only an open one is read or written.
struct SavedGame {
    std::string name;
    bool isOpen = false;
};

// Leaderboards, achievements and saved games of the game's services. Nothing can be shown before the login succeeded;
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

    // Saved games, carried between the player's devices. Each operation answers once through `done`, on the main
    // loop; an empty error means it succeeded. Opening a game that was never written gives an open, empty one;
    // conflicts between devices are resolved by the service.
    using OpenDone = std::function<void(const std::string& error, const SavedGame& game)>;
    using PickDone = std::function<void(const std::string& error, const std::string& chosen)>;
    using ReadDone = std::function<void(const std::string& error, const std::vector<uint8_t>& data)>;
    using WriteDone = std::function<void(const std::string& error)>;
    virtual void OpenSavedGame(const std::string& name, OpenDone done) = 0;
    // The service's own list of saved games, at most `shown` of them; answers with the one the player chose.
    virtual void ShowSavedGamesPicker(const std::string& title, int shown, bool allowCreate, bool allowDelete,
                                      PickDone done) = 0;
    virtual void ReadSavedGame(const SavedGame& game, ReadDone done) = 0;
    virtual void WriteSavedGame(const SavedGame& game, const std::vector<uint8_t>& data, WriteDone done) = 0;

    EventList<> onLoginSucceeded;
    EventList<> onLoginFailed;
};

}  // namespace citadel
