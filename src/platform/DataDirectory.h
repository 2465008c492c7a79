#pragma once

#include <filesystem>
#include <string>

namespace citadel {

// Where the game keeps its database and logs. Resolving never throws: a failure is a message the app can
// print as its one-line reason (or log, and go on with an in-memory database).
class DataDirectory {
public:
    // The directory to use, decided without touching the disk: `overrideDir` (from --data-dir) when not
    // empty, else $XDG_DATA_HOME/citadel, else $HOME/.local/share/citadel. A relative XDG_DATA_HOME is
    // ignored, as the XDG base directory rules require. Null or empty variables count as unset. Empty when
    // nothing applies.
    static std::filesystem::path Choose(const std::string& overrideDir, const char* xdgDataHome, const char* home);

    // Chooses from `overrideDir` and this process's environment, then creates the directory and its parents.
    static DataDirectory Resolve(const std::string& overrideDir);

    bool IsReady() const { return error.empty(); }
    // Absolute; empty when not ready.
    const std::filesystem::path& Path() const { return path; }
    // Empty when ready; otherwise names the directory and what is wrong with it.
    const std::string& Error() const { return error; }

private:
    static DataDirectory Create(const std::filesystem::path& chosen);

    std::filesystem::path path;
    std::string error;
};

}  // namespace citadel
