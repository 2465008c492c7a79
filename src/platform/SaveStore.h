#pragma once

#include <string>

namespace citadel {

// The player's saved progress: integers and flags under text keys. Keys are case-sensitive and stored
// literally. Loading a key that was never written gives 0 / false. Every save is durable once the call
// returns (or, when the disk refuses it, kept for the rest of the session and retried).
// Value first, then key: that is how the game's callers speak.
class SaveStore {
public:
    virtual ~SaveStore();

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int LoadInt(const std::string& key) const = 0;
    // A key saved with SaveInt reads as `value != 0`; one saved with SaveBool reads back as 0 / 1 from LoadInt.
    virtual bool LoadBool(const std::string& key) const = 0;
    virtual void SaveInt(int value, const std::string& key) = 0;
    virtual void SaveBool(bool value, const std::string& key) = 0;

    // Why the last save did not reach the disk (full, read-only, locked), or an empty string while saves land.
    // The values stay readable in memory either way; the game shows this text so the player knows.
    virtual std::string SaveProblem() const { return ""; }

    // Saves made while a `Group` lives reach the disk together or not at all, so a change of several keys (a
    // reward and its lifetime total) is never half written. Groups nest; the outermost one writes.
    class Group {
    public:
        explicit Group(SaveStore* store) : store(store) {
            if (store != nullptr) store->BeginGroup();
        }
        ~Group() {
            if (store != nullptr) store->EndGroup();
        }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        SaveStore* store;
    };

    // The store the game reads and writes, or nullptr when the process has none (some tests): callers then
    // behave as on a first run and save nothing.
    static SaveStore* Current();
    // Passing nullptr detaches; a store being destroyed detaches itself if it is current.
    static void SetCurrent(SaveStore* store);

protected:
    virtual void BeginGroup() {}
    virtual void EndGroup() {}
};

}  // namespace citadel
