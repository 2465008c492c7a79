#pragma once

#include <string>

namespace citadel {

// Player preferences (sound, language, settings), kept apart from the saved progress so that clearing one
// never touches the other. Keys are case-sensitive and stored literally.
class PrefStore {
public:
    virtual ~PrefStore();

    virtual bool HasKey(const std::string& key) const = 0;
    // `defaultValue` when the key is absent (never set, or deleted).
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // Deleting an absent key does nothing.
    virtual void DeleteKey(const std::string& key) = 0;

    // The store the game reads and writes, or nullptr when the process has none (some tests): callers then
    // behave as on a first run and keep nothing.
    static PrefStore* Current();
    // Passing nullptr detaches; a store being destroyed detaches itself if it is current.
    static void SetCurrent(PrefStore* store);
};

}  // namespace citadel
