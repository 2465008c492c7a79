/*
 * Plays the part of the online services with a table in the save database and a cloud folder.
 * Scores and achievements are written to the table as they are reported and read back as lists for
 * the leaderboard screen. The Show methods for them note the wanted board and load that screen
 * over the running scene. Saved-game calls go to the folder and run their callback before
 * returning, so a caller must be ready for the answer inside its own call.
 */
#include "platform/local/LocalPlayServices.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"

namespace citadel {
namespace {

// The insert replaces the row of a key that exists, so a better score overwrites the old one.
const SqliteValueTable::Statements playServicesSql = {
    "SELECT key, type, value FROM play_services",
    "INSERT INTO play_services (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM play_services WHERE key = ?1",
};

// The prefixes keep boards and achievements apart in the one table. A board uses two rows, such as
// "leaderboard/Endless" and "leaderboard/Endless/time".
constexpr const char* boardPrefix = "leaderboard/";
constexpr const char* timeSuffix = "/time";
constexpr const char* achievementPrefix = "achievement/";

int NowUnixSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

LocalPlayServices::LocalPlayServices(SqliteDatabase& database, std::filesystem::path cloudFolder)
    : table(database, "play_services", playServicesSql), cloud(std::move(cloudFolder)) {}

void LocalPlayServices::Initialize() {
    loggedIn = true;
    // Raised inside the call, so listeners must subscribe before Initialize.
    onLoginSucceeded.Raise();
}

// A lower score than the board's best is kept out, as the online boards do.
void LocalPlayServices::ReportScore(const std::string& leaderboard, int score) {
    const std::string key = boardPrefix + leaderboard;
    const SqliteValueTable::Value* best = table.Find(key);
    spdlog::info("Leaderboard \"{}\": score {}{}", leaderboard, score,
                 best != nullptr && best->number >= score ? " (not above the best)" : "");
    // An equal score is turned away too, so the date stays that of the first time the best was
    // reached: with a best of 1200, 1200 is refused and 1201 stored.
    if (best != nullptr && best->number >= score) return;
    // Score and time are written as one group because they belong together.
    table.BeginGroup();
    table.Write(key, {SqliteValueTable::_ValueType::Int, score});
    table.Write(key + timeSuffix, {SqliteValueTable::_ValueType::Int, NowUnixSeconds()});
    table.EndGroup();
}

std::vector<LocalPlayServices::Entry> LocalPlayServices::Leaderboards() const {
    std::vector<Entry> entries;
    for (const std::string& key : table.KeysStartingWith(boardPrefix)) {
        // The time rows share the prefix and would otherwise be listed as boards of their own.
        if (key.ends_with(timeSuffix)) continue;
        // A score without a time row is still listed, with time 0.
        const SqliteValueTable::Value* time = table.Find(key + timeSuffix);
        entries.push_back({key.substr(std::char_traits<char>::length(boardPrefix)), table.Find(key)->number,
                           time != nullptr ? time->number : 0});
    }
    return entries;
}

void LocalPlayServices::ShowLeaderboard(const std::string& leaderboard) { OpenScreen(leaderboard); }

void LocalPlayServices::ShowAllLeaderboards() { OpenScreen(""); }

// Opens the same screen as the leaderboards, since it shows both; the empty name puts no limit on
// the boards.
void LocalPlayServices::ShowAchievements() { OpenScreen(""); }

void LocalPlayServices::OpenScreen(const std::string& board) {
    // Set before the load because the screen reads it when it starts.
    shownBoard = board;
    Engine::Current().Scenes().LoadScene(screenName, _LoadSceneMode::Additive);
}

void LocalPlayServices::UnlockAchievement(const std::string& achievement) {
    // Unlocking again writes and logs nothing.
    if (IsUnlocked(achievement)) return;
    spdlog::info("Achievement \"{}\" unlocked", achievement);
    table.Write(achievementPrefix + achievement, {SqliteValueTable::_ValueType::Bool, 1});
}

bool LocalPlayServices::IsUnlocked(const std::string& achievement) const {
    // The row's presence is what counts, not its value.
    return table.Find(achievementPrefix + achievement) != nullptr;
}

std::vector<std::string> LocalPlayServices::UnlockedAchievements() const {
    std::vector<std::string> names;
    for (const std::string& key : table.KeysStartingWith(achievementPrefix))
        names.push_back(key.substr(std::char_traits<char>::length(achievementPrefix)));
    return names;
}

void LocalPlayServices::OpenSavedGame(const std::string& name, OpenDone done) {
    const std::string error = cloud.Open(name);
    // The handle is open exactly when the folder reported no error, and the read and write below
    // refuse one that is not.
    done(error, {name, error.empty()});
}

// Nothing is drawn: `shown` merely limits how many names are asked for, and the create and delete
// choices have no effect. An empty folder is answered with an error and no name.
void LocalPlayServices::ShowSavedGamesPicker(const std::string& title, int shown, bool allowCreate, bool allowDelete,
                                             PickDone done) {
    (void)allowCreate, (void)allowDelete;
    const std::vector<std::string> games = cloud.Newest(shown);
    if (games.empty()) {
        done("\"" + title + "\": no saved games in '" + cloud.Path().string() + "'", "");
        return;
    }
    // The list is newest first, so the front is the latest game.
    done("", games.front());
}

void LocalPlayServices::ReadSavedGame(const SavedGame& game, ReadDone done) {
    std::vector<uint8_t> data;
    // For a handle that is not open the folder is left alone, and the callback gets the error with
    // no bytes.
    const std::string error = game.isOpen ? cloud.Read(game.name, data) : "the saved game is not open";
    done(error, data);
}

void LocalPlayServices::WriteSavedGame(const SavedGame& game, const std::vector<uint8_t>& data, WriteDone done) {
    done(game.isOpen ? cloud.Write(game.name, data) : "the saved game is not open");
}

}  // namespace citadel
