/*
 * Turns the command-line override or the environment into an absolute, existing directory, or into
 * an error text. Resolve reads the environment, Choose picks a candidate from it, and Create makes
 * the path absolute, creates it and checks it. Each failure returns early with only the error set,
 * which is what IsReady tests.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include <spdlog/fmt/fmt.h>

namespace citadel {

namespace fs = std::filesystem;

namespace {

constexpr const char* appFolder = "citadel";
constexpr const char* noDirectoryText = "No data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
constexpr const char* notAbsoluteText = "Data directory \"{}\" cannot be made absolute: {}";
constexpr const char* notDirectoryText = "Data directory \"{}\" exists but is not a directory";
constexpr const char* cannotCreateText = "Data directory \"{}\" cannot be created: {}";

bool IsSet(const char* variable) { return variable != nullptr && *variable != '\0'; }

}  // namespace

fs::path DataDirectory::Choose(const std::string& overrideDir, const char* xdgDataHome, const char* home) {
    if (!overrideDir.empty()) return fs::path(overrideDir);
    // A relative value falls through to HOME: "data" with HOME "/home/player" gives
    // "/home/player/.local/share/citadel".
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / appFolder;
    if (IsSet(home)) return fs::path(home) / ".local" / "share" / appFolder;
    return {};
}

DataDirectory DataDirectory::Resolve(const std::string& overrideDir) {
    return Create(Choose(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

DataDirectory DataDirectory::Create(const fs::path& chosen) {
    DataDirectory result;
    if (chosen.empty()) {
        result.error = noDirectoryText;
        return result;
    }
    std::error_code ec;
    // Absolute, so log lines and the set-aside messages name a path the player can find.
    fs::path absolute = fs::absolute(chosen, ec);
    if (ec) {
        result.error = fmt::format(notAbsoluteText, chosen.string(), ec.message());
        return result;
    }
    absolute = absolute.lexically_normal();
    // A trailing slash leaves the filename empty, and parent_path drops it. The root "/" has no
    // relative path and stays as it is.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();  // "a/b/" -> "a/b"
    std::error_code createError;
    fs::create_directories(absolute, createError);
    // create_directories reports an existing non-directory differently across library versions, so the
    // kind of the path is checked on its own, to give the clearer message.
    std::error_code statusError;
    // status follows symbolic links, so a link to a directory is accepted.
    fs::file_status status = fs::status(absolute, statusError);
    if (fs::exists(status) && !fs::is_directory(status)) {
        result.error = fmt::format(notDirectoryText, absolute.string());
        return result;
    }
    if (createError || !fs::is_directory(status)) {
        // The creation error comes first as the likelier cause; the status error serves when
        // creation reported none.
        std::error_code reason = createError ? createError : statusError;
        result.error = fmt::format(cannotCreateText, absolute.string(), reason.message());
        return result;
    }
    // Set only after every check has passed, so a failed result keeps an empty path.
    result.path = std::move(absolute);
    return result;
}

}  // namespace citadel
