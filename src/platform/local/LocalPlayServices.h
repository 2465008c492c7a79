#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PlayServices.h"
#include "platform/local/CloudFolder.h"
#include "platform/local/SqliteValueTable.h"

namespace citadel {

class SqliteDatabase;

// Leaderboards and achievements kept in table play_services of the save database: the best score of each board
// with the time it was made ("leaderboard/<board>", "leaderboard/<board>/time" in Unix seconds) and each unlocked
// achievement ("achievement/<name>"). The login succeeds at once; the screens open the scene "Leaderboards" on
// top of the running one. Saved games live in a cloud folder (see CloudFolder); every operation answers at once.
class LocalPlayServices final : public PlayServices {
public:
    static constexpr const char* screenName = "Leaderboards";

    struct Entry {
        std::string board;
        int score = 0;
        int64_t unixTime = 0;
    };

    // The database must outlive the services. Without a `cloudFolder` every saved-game operation fails.
    explicit LocalPlayServices(SqliteDatabase& database, std::filesystem::path cloudFolder = {});

    void Initialize() override;
    bool IsInitialized() const override { return loggedIn; }
    void ReportScore(const std::string& leaderboard, int score) override;
    void ShowLeaderboard(const std::string& leaderboard) override;
    void ShowAllLeaderboards() override;
    void UnlockAchievement(const std::string& achievement) override;
    void ShowAchievements() override;
    void OpenSavedGame(const std::string& name, OpenDone done) override;
    // There is no list to show on this machine: the newest saved game of the folder is the choice.
    void ShowSavedGamesPicker(const std::string& title, int shown, bool allowCreate, bool allowDelete,
                              PickDone done) override;
    void ReadSavedGame(const SavedGame& game, ReadDone done) override;
    void WriteSavedGame(const SavedGame& game, const std::vector<uint8_t>& data, WriteDone done) override;

    // The boards with a score, in name order; the board the last Show asked for, or empty for all.
    std::vector<Entry> Leaderboards() const;
    const std::string& ShownBoard() const { return shownBoard; }
    bool IsUnlocked(const std::string& achievement) const;
    std::vector<std::string> UnlockedAchievements() const;

private:
    void OpenScreen(const std::string& board);

    SqliteValueTable table;
    CloudFolder cloud;
    bool loggedIn = false;
    std::string shownBoard;
};

}  // namespace citadel
