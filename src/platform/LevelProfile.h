#pragma once

#include <string>
#include <vector>

#include "platform/PlatformService.h"

namespace citadel {

// The level list and the player's progress through it. The list holds every screen the game moves between by
// name (menus, the tutorial, the campaign and the endless battles); a level is locked until the level that
// unlocks it is completed, so the campaign's locked levels always form the tail of the list. Loads go through the
// engine's scene loader and replace the running scenes.
class LevelProfile : public PlatformService<LevelProfile> {
public:
    virtual ~LevelProfile() = default;

    // The running entry of the list (the active scene), or an empty string when the active scene is not in it.
    virtual std::string CurrentLevelName() const = 0;
    virtual bool Contains(const std::string& level) const = 0;
    // The campaign's battles in list order.
    virtual std::vector<std::string> CampaignLevels() const = 0;
    // Whether the content has a scene for the entry (a list may name battles not yet made).
    virtual bool IsAvailable(const std::string& level) const = 0;

    // A name outside the list, or one without a scene, is refused: the reason is logged and returned, and the
    // running scenes stay. An empty string when the load is under way.
    virtual std::string LoadLevel(const std::string& level) = 0;
    virtual std::string LoadLevelAsync(const std::string& level) = 0;
    virtual void ReloadCurrentLevelAsync() = 0;
    // Why the last asynchronous load failed once it was tried, or an empty string (still loading, or loaded).
    virtual std::string AsyncLoadError() const = 0;
    // The campaign battle after the current one.
    virtual bool HasNextLevel() const = 0;
    virtual std::string NextLevelName() const = 0;

    virtual bool IsLocked(const std::string& level) const = 0;
    virtual bool IsCompleted(const std::string& level) const = 0;
    // Sets the completed flag and "star_1" up to "star_<stars>" in one write, all or nothing. Flags are only ever
    // set: a replay with fewer stars keeps what was won before.
    virtual void Complete(const std::string& level, int stars) = 0;
    // Opens a locked level without its unlocking level being completed (progress carried from another device).
    // Never locks anything; a level that is open already, or not in the list, is left as it is.
    virtual void Unlock(const std::string& level) = 0;
    // `flag` is one of "star_1", "star_2", "star_3".
    virtual bool GetBool(const std::string& level, const std::string& flag) const = 0;
};

}  // namespace citadel
