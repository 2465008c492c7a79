#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/LevelList.h"
#include "platform/LevelProfile.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/local/SqliteValueTable.h"

namespace citadel {

class SceneManager;
class SqliteDatabase;

// The level list from the content and the progress in table level_progress of the save database, one row per set
// flag ("Level 3/completed", "Level 3/star_2", "Level 3/unlocked" for a level opened by a restored save). Loads go to
// the scene manager given.
class LocalLevelProfile final : public LevelProfile {
public:
    static constexpr const char* completedFlag = "completed";
    static constexpr const char* unlockedFlag = "unlocked";
    static constexpr const char* notInListText = "\"{}\" is not in the level list";
    static constexpr const char* noSceneText = "\"{}\" has no scene yet";

    // The database and the scene manager must outlive the profile. `sceneNames` are the scenes the content has.
    LocalLevelProfile(SqliteDatabase& database, SceneManager& scenes, LevelList list,
                      std::vector<std::string> sceneNames);

    std::string CurrentLevelName() const override;
    bool Contains(const std::string& level) const override { return list.Find(level) != nullptr; }
    std::vector<std::string> CampaignLevels() const override;
    bool IsAvailable(const std::string& level) const override { return sceneNames.contains(level); }

    std::string LoadLevel(const std::string& level) override;
    std::string LoadLevelAsync(const std::string& level) override;
    void ReloadCurrentLevelAsync() override;
    std::string AsyncLoadError() const override { return lastAsyncLoad != nullptr ? lastAsyncLoad->error : ""; }
    bool HasNextLevel() const override { return !NextLevelName().empty(); }
    std::string NextLevelName() const override;

    bool IsLocked(const std::string& level) const override;
    bool IsCompleted(const std::string& level) const override { return GetBool(level, completedFlag); }
    void Complete(const std::string& level, int stars) override;
    void Unlock(const std::string& level) override;
    bool GetBool(const std::string& level, const std::string& flag) const override;

    // Why the last write of progress did not reach the disk, or an empty string.
    const std::string& SaveProblem() const { return progress.Problem(); }

private:
    // The reason `level` cannot be loaded (logged), or an empty string.
    std::string Refusal(const std::string& level) const;
    static std::string Key(const std::string& level, const std::string& flag) { return level + "/" + flag; }

    SceneManager& scenes;
    LevelList list;
    std::set<std::string> sceneNames;
    SqliteValueTable progress;
    const AsyncOperation* lastAsyncLoad = nullptr;  // owned by the scene manager, which outlives the profile
};

}  // namespace citadel
