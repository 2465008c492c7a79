/*
 * Answers which levels exist, which are open and which come next, and starts their scenes. The
 * order of levels and their unlock rules come from the level list, while completed, star and
 * unlocked flags are rows in a table of the save database. A level must be in the list and have a
 * scene before LoadLevel or LoadLevelAsync passes it to the scene manager. The current level is
 * not stored but worked out from the active scene.
 */
#include "platform/local/LocalLevelProfile.h"

#include <spdlog/spdlog.h>

#include "platform/engine/SceneManager.h"

namespace citadel {
namespace {

// Parameters are key, type and value in that order. The insert doubles as an update, so setting a
// flag again replaces its row.
const SqliteValueTable::Statements levelProgressSql = {
    "SELECT key, type, value FROM level_progress",
    "INSERT INTO level_progress (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM level_progress WHERE key = ?1",
};

}  // namespace

// Inside the initializers `list` and `sceneNames` mean the parameters. The names go into a set for
// quick lookup, which also drops duplicates.
LocalLevelProfile::LocalLevelProfile(SqliteDatabase& database, SceneManager& scenes, LevelList list,
                                     std::vector<std::string> sceneNames)
    : scenes(scenes),
      list(std::move(list)),
      sceneNames(sceneNames.begin(), sceneNames.end()),
      progress(database, "level_progress", levelProgressSql) {}

// An active scene that is not in the level list, such as a menu, counts as no level and gives an
// empty name.
std::string LocalLevelProfile::CurrentLevelName() const {
    const Scene* active = scenes.GetActiveScene();
    return active != nullptr && Contains(active->Name()) ? active->Name() : std::string();
}

std::vector<std::string> LocalLevelProfile::CampaignLevels() const {
    std::vector<std::string> names;
    for (const LevelEntry& entry : list.levels)
        if (entry.campaign) names.push_back(entry.name);
    return names;
}

// The list is checked first, so a name unknown to both gets the message about the list. Logging
// happens here, and the callers just hand the reason on.
std::string LocalLevelProfile::Refusal(const std::string& level) const {
    std::string reason;
    if (!Contains(level))
        reason = fmt::format(notInListText, level);
    else if (!IsAvailable(level))
        reason = fmt::format(noSceneText, level);
    if (!reason.empty()) spdlog::error("{}", reason);
    return reason;
}

std::string LocalLevelProfile::LoadLevel(const std::string& level) {
    std::string reason = Refusal(level);
    if (reason.empty()) scenes.LoadScene(level);
    return reason;
}

std::string LocalLevelProfile::LoadLevelAsync(const std::string& level) {
    std::string reason = Refusal(level);
    // The latest operation replaces the one before, and AsyncLoadError reports on it. A refused
    // level leaves the pointer as it was, so the refusal is known from the returned text alone.
    if (reason.empty()) lastAsyncLoad = &scenes.LoadSceneAsync(level);
    return reason;
}

void LocalLevelProfile::ReloadCurrentLevelAsync() {
    const std::string current = CurrentLevelName();
    // Outside a level nothing is loaded.
    if (!current.empty()) lastAsyncLoad = &scenes.LoadSceneAsync(current);
}

std::string LocalLevelProfile::NextLevelName() const {
    const std::string current = CurrentLevelName();
    bool passed = false;
    for (const LevelEntry& entry : list.levels) {
        // Testing `passed` before setting it keeps the current level from being its own successor.
        // With campaign levels A and C and a non-campaign B between them, A leads to C. After the
        // last campaign level the result is empty.
        if (passed && entry.campaign) return entry.name;
        if (entry.name == current) passed = true;
    }
    return "";
}

bool LocalLevelProfile::IsLocked(const std::string& level) const {
    const LevelEntry* entry = list.Find(level);
    // Locked needs all three: the list names a level that must come first, that level is not
    // completed, and no unlocked flag is stored. A level missing from the list is not locked.
    return entry != nullptr && !entry->unlockedBy.empty() && !IsCompleted(entry->unlockedBy) &&
           !GetBool(level, unlockedFlag);
}

void LocalLevelProfile::Unlock(const std::string& level) {
    // A level that is already open gets no row.
    if (IsLocked(level)) progress.Write(Key(level, unlockedFlag), {SqliteValueTable::_ValueType::Bool, 1});
}

bool LocalLevelProfile::GetBool(const std::string& level, const std::string& flag) const {
    const SqliteValueTable::Value* value = progress.Find(Key(level, flag));
    // A flag that was never written reads as false.
    return value != nullptr && value->number != 0;
}

void LocalLevelProfile::Complete(const std::string& level, int stars) {
    constexpr SqliteValueTable::Value set{SqliteValueTable::_ValueType::Bool, 1};
    progress.BeginGroup();
    // Two stars write star_1, star_2 and the completed flag; zero stars write just the last.
    // Nothing is erased, so a star_3 from an earlier, better run stays.
    for (int star = 1; star <= stars; ++star) progress.Write(Key(level, "star_" + std::to_string(star)), set);
    progress.Write(Key(level, completedFlag), set);
    progress.EndGroup();
}

}  // namespace citadel
