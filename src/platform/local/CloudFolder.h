#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace citadel {

// Saved games as files in a folder that stands in for the services' cloud: <folder>/<name>.save holds a game's
// bytes. Installations that share the folder behave as the player's devices. A write replaces the file whole (a
// new file renamed over the old), so a device reading at the same moment sees the old game or the new one,
// never half of each; the last write wins, as the service's automatic conflict resolution keeps the newest.
// Every failure is returned as a message naming the file and what is wrong.
class CloudFolder {
public:
    static constexpr const char* extension = ".save";
    // A saved game is a few dozen bytes; anything past this is not one of ours and is not read into memory.
    static constexpr std::uintmax_t largestGame = 1 << 20;

    // An empty `folder`: there is no cloud, and every operation says so.
    explicit CloudFolder(std::filesystem::path folder) : folder(std::move(folder)) {}

    const std::filesystem::path& Path() const { return folder; }
    // Makes the folder when it is missing. A game never written opens as an empty one.
    std::string Open(const std::string& name) const;
    // A game never written reads as no bytes.
    std::string Read(const std::string& name, std::vector<uint8_t>& data) const;
    std::string Write(const std::string& name, const std::vector<uint8_t>& data) const;
    // The names of the saved games, newest first, at most `count`.
    std::vector<std::string> Newest(int count) const;

private:
    // Why `name` cannot be a saved game's file name, or an empty string: it must stay inside the folder.
    std::string Refusal(const std::string& name) const;
    std::filesystem::path FileOf(const std::string& name) const { return folder / (name + extension); }

    std::filesystem::path folder;
};

}  // namespace citadel
